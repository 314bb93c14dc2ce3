/*
 * Checks time spans and dates through tables of text: what is parsed, what is written for a
 * pattern, and which input is refused with which error. Spans count ticks of 100 ns in a signed
 * 64-bit number, so the edge cases sit at INT64_MIN and INT64_MAX. The date tests run in a fixed
 * time zone with summer time, because text without an offset is read as local time and several
 * results depend on that offset.
 */
#include "engine/core/date_time.h"
#include "engine/core/errors.h"
#include "support/time_zone.h"

#include <gtest/gtest.h>

namespace Zendra {
namespace {

using Cases = std::initializer_list<std::pair<const char*, const char*>>;

// Conversions round to whole milliseconds, halves away from zero: 2.5 ms becomes 3 ms, or 30,000
// ticks, and -2.5 becomes -3. 0.7f is slightly below 0.7 and still gives 700.
TEST(TimeSpan, RoundsToMillisecondsAndRefusesWhatDoesNotFit) {
    EXPECT_EQ(TimeSpan::FromMilliseconds(2.5).Ticks(), 30'000);
    EXPECT_EQ(TimeSpan::FromMilliseconds(-2.5).Milliseconds(), -3);
    EXPECT_EQ(TimeSpan::FromSeconds(0.7f).Milliseconds(), 700);
    EXPECT_EQ((TimeSpan::FromDays(1) - TimeSpan::FromMinutes(90)).TotalHours(), 22.5);
    EXPECT_THROW(TimeSpan::FromSeconds(NAN), ArgumentError);
    // 1e12 seconds are 1e19 ticks, above the 64-bit limit of about 9.2e18.
    EXPECT_THROW(TimeSpan::FromSeconds(1e12), OverflowError);
    EXPECT_THROW(TimeSpan(INT64_MAX) + TimeSpan(1), OverflowError);
    // INT64_MIN has no positive counterpart, so negating it must be refused.
    EXPECT_THROW(-TimeSpan(INT64_MIN), OverflowError);
}

TEST(TimeSpan, IsWrittenByPatterns) {
    // 93,784.5 seconds are 1 day, 2 hours, 3 minutes and 4.5 seconds. The sign appears in the
    // standard forms but not in custom patterns, where mm\:ss\.ff gives 03:04.50.
    const auto span = TimeSpan::FromSeconds(-93784.5);
    for (auto [pattern, expected] : Cases{{"", "-1.02:03:04.5000000"},
                                          {"g", "-1:2:03:04.5"},
                                          {"G", "-1:02:03:04.5000000"},
                                          {R"(mm\:ss\.ff)", "03:04.50"},
                                          {"dd'd 'h:mm", "01d 2:03"},
                                          {"%h", "2"}})
        EXPECT_EQ(span.ToString(pattern), expected);
    EXPECT_EQ(TimeSpan::FromSeconds(75).ToString(), "00:01:15");
    EXPECT_EQ(TimeSpan::FromSeconds(75).ToString("g"), "0:01:15");
    // The smallest span must be written without negating it in 64 bits, which would overflow.
    EXPECT_EQ(TimeSpan(INT64_MIN).ToString(), "-10675199.02:48:05.4775808");
    // A single letter is looked up as a standard form, so a lone h fails where %h works. The
    // others have too many letters or, with HH, one that spans do not know.
    for (auto pattern : {"h", "hhh", "HH:mm", "ffffffff"})
        EXPECT_THROW(span.ToString(pattern), FormatError) << pattern;
}

TEST(TimeSpan, IsParsed) {
    // A lone number means days and two parts mean hours and minutes; spaces around the text are
    // ignored.
    for (auto [text, expected] :
         Cases{{" -1.2:3:4.5 ", "-1.02:03:04.5000000"}, {"1:30", "01:30:00"}, {"3", "3.00:00:00"}})
        EXPECT_EQ(TimeSpan::Parse(text).ToString(), expected);
    // Hours stop at 23 and minutes at 59. 10675199.23:00 has valid parts, but the largest span
    // ends at 10675199 days and nearly 3 hours.
    for (auto text : {"", "1:", ":1", "24:00", "0:60", "1:00x", "10675199.23:00", "99999999999"})
        EXPECT_THROW(TimeSpan::Parse(text), FormatError) << text;
}

/// Runs five hours behind UTC, four in summer.
class DateTimeTest : public testing::Test {
    // Summer time begins on the second Sunday of March, which in 2024 is the 10th, and ends on the
    // first Sunday of November.
    Testing::ScopedTimeZone _zone{"EST5EDT,M3.2.0,M11.1.0"};
};

TEST_F(DateTimeTest, ReadsIsoAndAmericanForms) {
    // Text without an offset is local: 14:07 on 5 March is 19:07 UTC, while midnight on 1 July is
    // 04:00. On 10 March 03:30 lies just after the change, so 4 hours are added. Digits beyond the
    // seventh decimal are cut off, not rounded.
    for (auto [text, utc] : Cases{{"2024-03-05T14:07:09Z", "2024-03-05 14:07:09"},
                                  {"2024-03-05T14:07:09.123456789+03:00", "2024-03-05 11:07:09.1234567"},
                                  {"20240305T140709-0130", "2024-03-05 15:37:09"},
                                  {" 2024-03-05 14:07 ", "2024-03-05 19:07:00"},
                                  {"2024-07-01", "2024-07-01 04:00:00"},
                                  {"2024-03-10 03:30", "2024-03-10 07:30:00"},
                                  {"3/5/2024 12:07:09 AM", "2024-03-05 05:07:09"},
                                  {"3/5/99 2pm", "1999-03-05 19:00:00"},
                                  {"Tue, 05 Mar 2024 14:07:09 GMT", "2024-03-05 14:07:09"},
                                  {"Thursday, February 29, 2024 12:00 PM", "2024-02-29 17:00:00"},
                                  {"March 2024", "2024-03-01 05:00:00"}})
        EXPECT_EQ(DateTime::Parse(text).ToUtc().ToString("yyyy-MM-dd HH:mm:ss.FFFFFFF"), utc) << text;
    // Just the time of day is compared, since the text names no date.
    EXPECT_EQ(DateTime::Parse("6:30 PM").TimeOfDay(), TimeSpan::FromHours(18.5));

    // Bare numbers are refused instead of being guessed at, and so is a weekday that contradicts
    // its date. 67560 is 2024 + 65,536 and would pass as 2024 if cut to 16 bits. The last text is
    // a valid date whose offset moves it before year 1.
    for (auto text : {"", "soon", "5", "1709647629", "2023-02-29", "13/5/2024", "2024-03-05T", "2024-03-05 24:00",
                      "2024-03-05 14:07 AM", "2024-03-05 14:07 x", "2024-03-05T10:00+15:00", "Mon, 05 Mar 2024",
                      "67560-01-01", "0001-01-01T00:00+01:00"})
        EXPECT_THROW(DateTime::Parse(text), FormatError) << text;
}

TEST_F(DateTimeTest, IsWrittenByPatterns) {
    // This instant is 19:07:09.050 UTC, or 14:07:09.050 local. R and u write it in UTC, the other
    // patterns in local time. Quoted text and letters outside ASCII are copied as they are.
    const auto time = DateTime::FromUnixMilliseconds(1709665629050).ToLocal();
    for (auto [pattern, expected] : Cases{{"", "3/5/2024 2:07:09 PM"},
                                          {"D", "Tuesday, March 5, 2024"},
                                          {"o", "2024-03-05T14:07:09.0500000-05:00"},
                                          {"R", "Tue, 05 Mar 2024 19:07:09 GMT"},
                                          {"u", "2024-03-05 19:07:09Z"},
                                          {"dd.MM.yy 'at' hh t z г", "05.03.24 at 02 P -5 г"},
                                          {"%d", "5"}})
        EXPECT_EQ(time.ToString(pattern), expected);
    EXPECT_EQ(DateTime().ToString("o"), "0001-01-01T00:00:00.0000000Z");
    EXPECT_THROW(time.ToString("Q"), FormatError);
}

TEST_F(DateTimeTest, CountsByTheInstant) {
    const DateTime beforeSummer(2024, 3, 9, 12, 0, 0, TimeZone::Local);
    // Without a zone the parts are UTC, so noon at five hours behind equals 17:00. Comparison goes
    // by the instant, not by the written parts.
    EXPECT_EQ(beforeSummer, DateTime(2024, 3, 9, 17));
    EXPECT_LT(DateTime(2024, 3, 9, 16), beforeSummer);
    // A day is 24 elapsed hours. Summer time begins in between, so the clock shows 13 and not 12.
    EXPECT_EQ((beforeSummer + TimeSpan::FromDays(1)).Hour(), 13);
    EXPECT_EQ(beforeSummer - beforeSummer.Date(), TimeSpan::FromHours(12));
    // Seconds are rounded down, not towards zero, so 1 ms before the epoch is in second -1.
    EXPECT_EQ(DateTime::FromUnixMilliseconds(-1).ToUnixSeconds(), -1);
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59).ToUnixSeconds(), 253402300799);
    EXPECT_GT(DateTime::Now(), beforeSummer);

    // One second after the last that a date can hold, checked just above.
    EXPECT_THROW(DateTime::FromUnixSeconds(253402300800), RangeError);
    EXPECT_THROW(DateTime::FromUnixMilliseconds(INT64_MIN), RangeError);
    EXPECT_THROW(beforeSummer - TimeSpan(INT64_MIN), RangeError);
    // 257 would become month 1 if it were cut to 8 bits before the check.
    EXPECT_THROW(DateTime(2024, 257, 1), RangeError);
}

} // namespace
} // namespace Zendra
