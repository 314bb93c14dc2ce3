/*
 * Implements time spans and dates as 64-bit tick counts and throws when a result leaves its range.
 * A DateTime keeps its instant in UTC, counted from the start of year 1, with the offset of its
 * zone at that instant. Clock times are first turned into UTC; they and the results of date
 * arithmetic then pass through At, which works out the offset and checks the range.
 */
#include "engine/core/date_time.h"

#include "engine/core/errors.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include <fmt/format.h>

namespace Zendra {
namespace {

namespace chrono = std::chrono;

constexpr int LastYear = 9999;
constexpr chrono::sys_days FirstDay = chrono::year(1) / 1 / 1;

constexpr int64_t TicksAt(chrono::sys_days day) {
    return (day - FirstDay).count() * TimeSpan::TicksPerDay;
}

// The empty braces stand for the epoch of sys_days, 1 January 1970.
constexpr int64_t UnixEpochTicks = TicksAt({});
// The first tick of the year 10000, and so the first that is not allowed.
constexpr int64_t EndTicks = TicksAt(chrono::year(LastYear + 1) / 1 / 1);

[[noreturn]] void ThrowSpanOverflow() {
    throw OverflowError("The time span is too long.");
}

/// Wide, so that a sum or a product is checked before it could wrap.
int64_t CheckedDateTicks(__int128 ticks) {
    if (ticks < 0 || ticks >= EndTicks)
        throw RangeError("The date lies outside the years 1 to 9999.");
    return static_cast<int64_t>(ticks);
}

TimeSpan CheckedSpan(__int128 ticks) {
    if (ticks < INT64_MIN || ticks > INT64_MAX)
        ThrowSpanOverflow();
    return TimeSpan(static_cast<int64_t>(ticks));
}

TimeSpan FromUnits(double count, int64_t ticksPerUnit) {
    // NaN would pass the comparison below, which is false for it, and then reach the cast.
    if (std::isnan(count))
        throw ArgumentError("A time span cannot be made from NaN.");
    constexpr int64_t maxMilliseconds = INT64_MAX / TimeSpan::TicksPerMillisecond;
    const int64_t millisecondsPerUnit = ticksPerUnit / TimeSpan::TicksPerMillisecond;
    // Spans are rounded to whole milliseconds, halves away from zero: 0.4 ms becomes 0 and 0.5 ms
    // becomes 1 ms.
    const double milliseconds = std::round(count * static_cast<double>(millisecondsPerUnit));
    // Infinity is caught here too. The test has to precede the cast, which is undefined for a
    // double that does not fit.
    if (std::abs(milliseconds) > maxMilliseconds)
        ThrowSpanOverflow();
    return TimeSpan(static_cast<int64_t>(milliseconds) * TimeSpan::TicksPerMillisecond);
}

int64_t ToUnix(int64_t utcTicks, int64_t ticksPerUnit) {
    // Each count is divided on its own so that times before 1970 round down. Half a second before
    // the epoch gives -1; dividing the difference would truncate it to 0.
    return utcTicks / ticksPerUnit - UnixEpochTicks / ticksPerUnit;
}

DateTime FromUnix(__int128 count, int64_t ticksPerUnit) {
    return DateTime(CheckedDateTicks(UnixEpochTicks + count * ticksPerUnit));
}

int64_t OffsetTicks(int64_t utcTicks, TimeZone zone) {
    const std::time_t seconds = ToUnix(utcTicks, TimeSpan::TicksPerSecond);
    std::tm local{};
    // The offset is positive east of Greenwich. It is 0 for other zones than Local, and also when
    // localtime_r fails.
    return zone == TimeZone::Local && localtime_r(&seconds, &local) ? local.tm_gmtoff * TimeSpan::TicksPerSecond : 0;
}

int64_t ClockTicks(int year, int month, int day, int hour, int minute, int second) {
    auto within = [](int value, int low, int high) { return value >= low && value <= high; };
    // The ranges below let 31 April through; date.ok() is what refuses it. A leap second, written
    // as 60, is refused as well.
    const auto date = chrono::year(year) / month / day;
    // The calendar types wrap large numbers, so their own test is not enough.
    if (!within(year, 1, LastYear) || !within(month, 1, 12) || !within(day, 1, 31) || !date.ok() ||
        !within(hour, 0, 23) || !within(minute, 0, 59) || !within(second, 0, 59))
        throw RangeError(
            fmt::format("There is no date {}-{:02}-{:02} {:02}:{:02}:{:02}.", year, month, day, hour, minute, second));
    return TicksAt(date) + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
           second * TimeSpan::TicksPerSecond;
}

chrono::sys_days DayAt(int64_t ticks) {
    // The division truncates, so a negative count would land on the wrong day; At refuses dates
    // whose Ticks() are negative.
    return FirstDay + chrono::days(ticks / TimeSpan::TicksPerDay);
}

} // namespace

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return FromUnits(milliseconds, TicksPerMillisecond);
}

TimeSpan TimeSpan::FromSeconds(double seconds) {
    return FromUnits(seconds, TicksPerSecond);
}

TimeSpan TimeSpan::FromMinutes(double minutes) {
    return FromUnits(minutes, TicksPerMinute);
}

TimeSpan TimeSpan::FromHours(double hours) {
    return FromUnits(hours, TicksPerHour);
}

TimeSpan TimeSpan::FromDays(double days) {
    return FromUnits(days, TicksPerDay);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
    // Widening one operand makes the whole sum 128 bits wide, so the longest span plus one tick
    // throws instead of wrapping.
    return CheckedSpan(__int128{_ticks} + other._ticks);
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
    return CheckedSpan(__int128{_ticks} - other._ticks);
}

// Say clocks go back from +2 to +1 at 01:00 UTC, and 01:30 local is sought. Read as UTC, 01:30 has
// offset +1, which gives the guess 00:30 UTC. The offset there is +2, so the result is 23:30 UTC
// the day before, which does read 01:30 locally.
DateTime::DateTime(int64_t ticks, TimeZone zone) {
    // The offset depends on the very instant that is sought, so a first guess is refined once.
    const int64_t guess = ticks - OffsetTicks(CheckedDateTicks(ticks), zone);
    *this = At(ticks - OffsetTicks(guess, zone), zone);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, TimeZone zone)
    : DateTime(ClockTicks(year, month, day, hour, minute, second), zone) {}

DateTime DateTime::At(int64_t utcTicks, TimeZone zone) {
    DateTime time;
    time._utcTicks = CheckedDateTicks(utcTicks);
    time._offset = TimeSpan(OffsetTicks(utcTicks, zone));
    time._zone = zone;
    // The local reading can leave the range although UTC is within it: 23:30 UTC on the last day
    // of 9999 is refused at offset +1.
    CheckedDateTicks(time.Ticks());
    return time;
}

DateTime DateTime::UtcNow() {
    using Tick = chrono::duration<int64_t, std::ratio<1, TimeSpan::TicksPerSecond>>;
    // The count is already in ticks, hence one tick per unit.
    return FromUnix(chrono::floor<Tick>(chrono::system_clock::now().time_since_epoch()).count(), 1);
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
    return FromUnix(seconds, TimeSpan::TicksPerSecond);
}

DateTime DateTime::FromUnixMilliseconds(int64_t milliseconds) {
    return FromUnix(milliseconds, TimeSpan::TicksPerMillisecond);
}

int64_t DateTime::ToUnixSeconds() const {
    return ToUnix(_utcTicks, TimeSpan::TicksPerSecond);
}

int DateTime::Year() const {
    return static_cast<int>(chrono::year_month_day(DayAt(Ticks())).year());
}

int DateTime::Month() const {
    // A chrono month converts explicitly to unsigned only, so the step to int is separate.
    return static_cast<int>(unsigned{chrono::year_month_day(DayAt(Ticks())).month()});
}

int DateTime::Day() const {
    return static_cast<int>(unsigned{chrono::year_month_day(DayAt(Ticks())).day()});
}

int DateTime::DayOfWeek() const {
    // Sunday is 0 and Saturday 6.
    return static_cast<int>(chrono::weekday(DayAt(Ticks())).c_encoding());
}

DateTime DateTime::operator+(TimeSpan span) const {
    // The span moves the instant, and the offset is then found anew. A day added to noon across a
    // change from +1 to +2 gives 13:00.
    return At(CheckedDateTicks(__int128{_utcTicks} + span.Ticks()), _zone);
}

DateTime DateTime::operator-(TimeSpan span) const {
    return At(CheckedDateTicks(__int128{_utcTicks} - span.Ticks()), _zone);
}

} // namespace Zendra
