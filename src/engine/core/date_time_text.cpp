/*
 * Writes dates and time spans as text by patterns and reads them back. A one-letter pattern is
 * first turned into a picture; WritePicture then walks the picture and calls back for the fields,
 * which differ between the two types. Reading moves a TextScanner forward through the text, and
 * helpers that must look ahead do so on a copy, so a failed guess leaves the real position alone.
 * Both Parse methods rest on TryParse and turn its empty result into a FormatError.
 */
#include "engine/core/date_time.h"
#include "engine/core/errors.h"
#include "engine/core/text.h"
#include "engine/core/text_scanner.h"

#include <array>
#include <span>

#include <fmt/format.h>

namespace Zendra {
namespace {

constexpr std::array<std::string_view, 12> MonthNames{"January",   "February", "March",    "April",
                                                      "May",       "June",     "July",     "August",
                                                      "September", "October",  "November", "December"};
constexpr std::array<std::string_view, 7> DayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                   "Thursday", "Friday", "Saturday"};
// Names are written short with this many letters, and a word needs at least as many to be read as
// a name. Three are enough to tell the months and the weekdays apart.
constexpr size_t ShortNameLength = 3;
/// The decimals of a second that ticks can hold.
constexpr size_t FractionDigits = 7;
/// Two-digit years stand for the hundred years that begin here.
constexpr int FirstShortYear = 1950;
constexpr int MaxOffsetHours = 14;

[[noreturn]] void ThrowBadPattern(std::string_view pattern) {
    throw FormatError(fmt::format("\"{}\" is not a valid pattern for a date or a time span.", pattern));
}

// Drops the sign, so a caller that needs one writes it itself. The width is a minimum: 123 in
// width 2 stays "123".
std::string Padded(int64_t value, size_t width) {
    return fmt::format("{:0{}}", std::abs(value), width);
}

/// Writes the literals and the fraction of a second itself, and asks `field` about each other run of one letter.
template <class Field>
std::string WritePicture(std::string_view picture, int64_t ticks, Field field) {
    std::string text;
    for (TextScanner scanner(picture); !scanner.AtEnd();) {
        const char symbol = scanner.Peek();
        if (auto literal = scanner.TakeLiteral()) {
            text += *literal;
        } else if (symbol == 'f' || symbol == 'F') {
            const size_t count = scanner.TakeRun(symbol).size();
            if (count > FractionDigits)
                ThrowBadPattern(picture);
            // All seven digits are made before the cut, so a fraction is truncated, not rounded.
            // 1,200,000 ticks give "1200000", of which "fff" shows "120" and "FFF" shows "12".
            auto digits = Padded(ticks % TimeSpan::TicksPerSecond, FractionDigits).substr(0, count);
            if (symbol == 'F')
                digits.erase(digits.find_last_not_of('0') + 1);
            // When F leaves no digits, the point before them goes too: "ss.FFF" at a whole second
            // ends with the seconds.
            if (digits.empty() && text.ends_with('.'))
                text.pop_back();
            text += digits;
        } else if (TextScanner::IsLetter(symbol)) {
            text += field(symbol, scanner.TakeRun(symbol).size());
        } else if (!scanner.Skip('%')) {
            // Separators such as ':' copy themselves. A '%' has been skipped by the condition
            // above and writes nothing; it only makes "%h" long enough to count as a picture.
            text += scanner.Take(1);
        }
    }
    return text;
}

// The sign goes into the picture as plain text, since the fields write absolute values. Under c,
// minus 26 hours gives the picture "-d.hh:mm:ss" and so "-1.02:00:00".
std::string StandardPicture(TimeSpan span, std::string_view pattern) {
    const std::string sign = span.Ticks() < 0 ? "-" : "";
    const bool hasDays = span.Days() != 0;
    const bool hasFraction = span.Ticks() % TimeSpan::TicksPerSecond != 0;
    switch (pattern.empty() ? 'c' : pattern[0]) {
    case 'c':
    case 't':
    case 'T': return sign + (hasDays ? "d." : "") + "hh:mm:ss" + (hasFraction ? ".fffffff" : "");
    case 'g': return sign + (hasDays ? "d:" : "") + "h:mm:ss.FFFFFFF";
    case 'G': return sign + "d:hh:mm:ss.fffffff";
    default: ThrowBadPattern(pattern);
    }
}

std::string_view StandardDatePicture(std::string_view pattern) {
    switch (pattern.empty() ? 'G' : pattern[0]) {
    case 'd': return "M/d/yyyy";
    case 'D': return "dddd, MMMM d, yyyy";
    case 'f': return "dddd, MMMM d, yyyy h:mm tt";
    case 'F':
    case 'U': return "dddd, MMMM d, yyyy h:mm:ss tt";
    case 'g': return "M/d/yyyy h:mm tt";
    case 'G': return "M/d/yyyy h:mm:ss tt";
    case 'm':
    case 'M': return "MMMM d";
    case 'o':
    case 'O': return "yyyy-MM-dd'T'HH:mm:ss.fffffffK";
    case 'r':
    // GMT has to stand in quotes, or its M would be written as the month.
    case 'R': return "ddd, dd MMM yyyy HH:mm:ss 'GMT'";
    case 's': return "yyyy-MM-dd'T'HH:mm:ss";
    case 't': return "h:mm tt";
    case 'T': return "h:mm:ss tt";
    case 'u': return "yyyy-MM-dd HH:mm:ss'Z'";
    case 'y':
    case 'Y': return "MMMM yyyy";
    default: ThrowBadPattern(pattern);
    }
}

std::string DateField(const DateTime& time, char letter, size_t count) {
    auto number = [&](int value) { return Padded(value, std::min<size_t>(count, 2)); };
    auto name = [&](std::string_view full) {
        return std::string(count > ShortNameLength ? full : full.substr(0, ShortNameLength));
    };
    switch (letter) {
    case 'y': return Padded(count <= 2 ? time.Year() % 100 : time.Year(), count);
    case 'M': return count <= 2 ? number(time.Month()) : name(At(MonthNames, time.Month() - 1));
    case 'd': return count <= 2 ? number(time.Day()) : name(At(DayNames, time.DayOfWeek()));
    case 'H': return number(time.Hour());
    // Hours 0 and 12 both show as 12, and 13 as 1: (0 + 11) % 12 + 1 = 12, (13 + 11) % 12 + 1 = 1.
    case 'h': return number((time.Hour() + 11) % 12 + 1);
    case 'm': return number(time.Minute());
    case 's': return number(time.Second());
    case 't': return std::string(time.Hour() < 12 ? "AM" : "PM").substr(0, count);
    case 'K': return time.Zone() == TimeZone::Utc ? "Z" : DateField(time, 'z', 3);
    case 'z': {
        const auto offset = time.UtcOffset();
        // The sign is added here because a picture of a span shows none. Five hours behind UTC is
        // "-5", "-05" or "-05:00" for one, two or more letters.
        return (offset.Ticks() < 0 ? "-" : "+") + offset.ToString(count == 1 ? "%h" : count == 2 ? "hh" : "hh:mm");
    }
    default: return std::string(count, letter);
    }
}

/// The digits of a field that has a fixed width; none when they are not all there.
std::optional<int> TakeFixed(TextScanner& scanner, size_t width, int limit) {
    auto ahead = scanner;
    if (ahead.TakeDigits().size() < width)
        return std::nullopt;
    return TextScanner(scanner.Take(width)).TakeNumber(limit);
}

/// The ticks of an optional ".fffffff"; finer digits are dropped.
int TakeFraction(TextScanner& scanner) {
    auto ahead = scanner;
    if (!(ahead.Skip('.') || ahead.Skip(',')) || !TextScanner::IsDigit(ahead.Peek()))
        return 0;
    std::string digits(ahead.TakeDigits());
    // Resizing pads or cuts to seven digits, which makes the number a count of ticks: "5" becomes
    // 5000000, half a second. Seven digits always fit an int.
    digits.resize(FractionDigits, '0');
    scanner = ahead;
    return Text::ParseInt32(digits);
}

/// "h", "h:m", "h:m:s.f", or the same in pairs of digits without the colons.
std::optional<TimeSpan> TakeClock(TextScanner& scanner, int maxHour) {
    // More than two digits in a row mean the form without colons. "140709" is 14:07:09, while
    // "140" fails because its minutes lack a digit.
    const bool isCompact = TextScanner(scanner).TakeDigits().size() > 2;
    int64_t ticks = 0;
    int limit = maxHour;
    for (int64_t unit : {TimeSpan::TicksPerHour, TimeSpan::TicksPerMinute, TimeSpan::TicksPerSecond}) {
        // The clock may end after the hour or the minute, but a colon promises another part, so
        // "14:" is refused.
        if (unit != TimeSpan::TicksPerHour && !(isCompact ? TextScanner::IsDigit(scanner.Peek()) : scanner.Skip(':')))
            return TimeSpan(ticks);
        auto value = isCompact ? TakeFixed(scanner, 2, limit) : scanner.TakeNumber(limit);
        if (!value)
            return std::nullopt;
        ticks += *value * unit;
        limit = 59;
    }
    return TimeSpan(ticks + TakeFraction(scanner));
}

/// Reads a date and time from lower-case text.
class DateReader {
public:
    explicit DateReader(std::string_view text) : _scanner(text) {}

    /// RangeError for a well-formed date that the calendar lacks.
    std::optional<DateTime> Read() {
        const auto weekday = TakeName(DayNames);
        SkipAny(" ,");
        // Until the zone is known, the clock reading is held in a UTC DateTime. Its offset is
        // zero, so adding the time of day below cannot be shifted by a change to summer time.
        const auto date = AtTime() ? DateTime(DateTime::Now().Date().Ticks()) : TakeDate();
        if (!date || (weekday && *weekday != date->DayOfWeek()))
            return std::nullopt;

        SkipAny(" ,");
        const auto time = _scanner.Skip('t') || AtTime() ? TakeTime() : TimeSpan();
        if (!time)
            return std::nullopt;
        const auto clock = *date + *time;

        SkipAny(" ");
        if (_scanner.AtEnd())
            return DateTime(clock.Ticks(), TimeZone::Local);
        const auto offset = TakeZone();
        // Taking the offset off the clock reading gives UTC: 14:07 at +02:00 becomes 12:07.
        return offset && _scanner.AtEnd() ? std::optional(clock - *offset) : std::nullopt;
    }

private:
    void SkipAny(std::string_view characters) { _scanner.Take(_scanner.Rest().find_first_not_of(characters)); }

    std::optional<int> TakeName(std::span<const std::string_view> names) {
        auto ahead = _scanner;
        const auto word = ahead.TakeLetters();
        for (size_t i = 0; i < names.size(); ++i) {
            // Any beginning of a name matches from three letters on, such as "sept". A word that
            // matches nothing stays unread, so "mar" can fail as a weekday and still be read as a
            // month.
            if (word.size() >= ShortNameLength && Text::EqualsIgnoreCase(word, names[i].substr(0, word.size()))) {
                _scanner = ahead;
                return static_cast<int>(i);
            }
        }
        return std::nullopt;
    }

    // Tells a time from a number in a date by what follows the digits: "2:07" and "2 pm" are
    // times, "5 mar" is not.
    bool AtTime() const {
        auto ahead = _scanner;
        if (ahead.TakeDigits().empty())
            return false;
        ahead.TakeRun(' ');
        return ahead.Skip(':') || ahead.Skip("am") || ahead.Skip("pm");
    }

    std::optional<DateTime> TakeDate() {
        if (TextScanner(_scanner).TakeDigits().size() == std::string_view("yyyyMMdd").size()) {
            const int packed = Text::ParseInt32(_scanner.TakeDigits());
            return DateTime(packed / 10'000, packed / 100 % 100, packed % 100);
        }

        // A name is the month and a long number the year, wherever they stand; short numbers fill in what is left.
        std::optional<int> year, month, day;
        std::vector<int> shortNumbers;
        for (int field = 0; field < 3; ++field) {
            SkipAny(field > 0 ? " ,./-" : "");
            // Keeps the hour out of the date. In "mar 5 14:07" the 14 would otherwise become a
            // short year, 2014.
            if (AtTime())
                break;
            const bool isLong = TextScanner(_scanner).TakeDigits().size() > 2;
            if (auto name = month ? std::nullopt : TakeName(MonthNames))
                month = *name + 1;
            else if (auto number = _scanner.TakeNumber(INT32_MAX); number && isLong && !year)
                year = number;
            else if (number && !isLong)
                shortNumbers.push_back(*number);
            else if (number)
                return std::nullopt;
        }
        auto next = shortNumbers.begin();
        // Month is filled before day, so "3/5/2024" is 5 March. In "5 mar 2024" the name has
        // already set the month, and the 5 goes to the day.
        for (auto* part : {&month, &day}) {
            if (!*part && next != shortNumbers.end())
                *part = *next++;
        }
        // A short number still left is the year: 24 gives 1950 + (24 + 100 - 50) % 100 = 2024, 50
        // gives 1950 and 49 gives 2049.
        if (next != shortNumbers.end())
            year = FirstShortYear + (*next + 100 - FirstShortYear % 100) % 100;
        // A month needs a year or a day beside it. "march 2024" is the first of that month, and
        // "mar 5" lies in the current year.
        if (!month || (!year && !day))
            return std::nullopt;
        return DateTime(year ? *year : DateTime::Now().Year(), *month, day.value_or(1));
    }

    std::optional<TimeSpan> TakeTime() {
        const auto time = TakeClock(_scanner, 23);
        SkipAny(" ");
        const bool isAfternoon = _scanner.Skip("pm");
        if (!time || !(isAfternoon || _scanner.Skip("am")))
            return time;
        if (time->Hours() > 12 && !isAfternoon)
            return std::nullopt;
        constexpr int64_t halfDay = TimeSpan::TicksPerDay / 2;
        // The remainder turns an hour of 12 into 0 before the half day is added: 12 am is 0:00, 12
        // pm is 12:00 and 2 pm is 14:00. An hour of 14 with pm also stays 14.
        return TimeSpan(time->Ticks() % halfDay + (isAfternoon ? halfDay : 0));
    }

    std::optional<TimeSpan> TakeZone() {
        if (_scanner.Skip('z'))
            return TimeSpan();
        // The name settles the zone only where the text ends; "gmt+2" goes on to the sign below.
        if ((_scanner.Skip("gmt") || _scanner.Skip("utc")) && _scanner.AtEnd())
            return TimeSpan();
        const bool isBehind = _scanner.Skip('-');
        const auto offset = isBehind || _scanner.Skip('+') ? TakeClock(_scanner, MaxOffsetHours) : std::nullopt;
        return offset && isBehind ? -*offset : offset;
    }

    TextScanner _scanner;
};

} // namespace

std::string TimeSpan::ToString(std::string_view pattern) const {
    const auto picture = pattern.size() > 1 ? std::string(pattern) : StandardPicture(*this, pattern);
    return WritePicture(picture, _ticks, [&](char letter, size_t count) {
        if (letter == 'd')
            return Padded(Days(), count);
        if (count > 2 || (letter != 'h' && letter != 'm' && letter != 's'))
            ThrowBadPattern(pattern);
        return Padded(letter == 'h' ? Hours() : letter == 'm' ? Minutes() : Seconds(), count);
    });
}

TimeSpan TimeSpan::Parse(std::string_view text) {
    if (auto span = TryParse(text))
        return *span;
    throw FormatError(fmt::format("\"{}\" is not a time span.", text));
}

std::optional<TimeSpan> TimeSpan::TryParse(std::string_view text) {
    const auto trimmed = Text::Trim(text);
    TextScanner scanner(trimmed);
    const bool isNegative = scanner.Skip('-');

    auto ahead = scanner;
    ahead.TakeDigits();
    // Digits before a colon are hours, any others are days: "5" is five days, "1.02:03" one day,
    // two hours and three minutes.
    const bool hasDays = ahead.Peek() != ':';
    const auto days = hasDays ? scanner.TakeNumber(INT64_MAX / TicksPerDay) : 0;
    const auto clock = !hasDays || scanner.Skip('.') ? TakeClock(scanner, 23) : TimeSpan();
    // The clock is compared with the room that the days leave, because adding first could
    // overflow. The limit on the days keeps their product in range.
    if (!days || !clock || !scanner.AtEnd() || clock->Ticks() > INT64_MAX - *days * TicksPerDay)
        return std::nullopt;
    const TimeSpan span(*days * TicksPerDay + clock->Ticks());
    return isNegative ? -span : span;
}

std::string DateTime::ToString(std::string_view pattern) const {
    // The pictures of r and u write GMT and Z as fixed text whatever the zone, so their fields
    // must come from the UTC clock.
    const bool showsUtc = pattern == "r" || pattern == "R" || pattern == "u" || pattern == "U";
    const auto time = showsUtc ? ToUtc() : *this;
    return WritePicture(pattern.size() > 1 ? pattern : StandardDatePicture(pattern), time.Ticks(),
                        [&](char letter, size_t count) { return DateField(time, letter, count); });
}

DateTime DateTime::Parse(std::string_view text) {
    if (auto time = TryParse(text))
        return *time;
    throw FormatError(fmt::format("\"{}\" is not a date and time.", text));
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
    try {
        // The lowered text is a temporary that lasts until the end of this expression, so Read has
        // to be called within it. Lower case matters because the reader looks for "t", "z", "pm"
        // and "gmt" as written here. A date such as 30 February ends in the catch below.
        return DateReader(Text::ToLower(Text::Trim(text))).Read();
    } catch (const RangeError&) {
        return std::nullopt;
    }
}

} // namespace Zendra
