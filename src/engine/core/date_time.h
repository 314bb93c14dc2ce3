#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Zendra {

/// A signed duration in ticks of 100 ns. What does not fit is an OverflowError.
class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : _ticks(ticks) {}

    /// These round to whole milliseconds, halves away from zero. ArgumentError for NaN.
    static TimeSpan FromMilliseconds(double milliseconds);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromDays(double days);

    /// Reads "[-][d.]h:m[:s[.fffffff]]" or a number of days; FormatError for anything else.
    static TimeSpan Parse(std::string_view text);
    static std::optional<TimeSpan> TryParse(std::string_view text);

    int64_t Ticks() const { return _ticks; }

    /// The parts all carry the span's sign.
    int Days() const { return static_cast<int>(_ticks / TicksPerDay); }
    int Hours() const { return static_cast<int>(_ticks % TicksPerDay / TicksPerHour); }
    int Minutes() const { return static_cast<int>(_ticks % TicksPerHour / TicksPerMinute); }
    int Seconds() const { return static_cast<int>(_ticks % TicksPerMinute / TicksPerSecond); }
    int Milliseconds() const { return static_cast<int>(_ticks % TicksPerSecond / TicksPerMillisecond); }

    double TotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }
    double TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }

    /// A pattern is one of c g G (empty means c, "-1.02:03:04.5000000"), or a picture of d h m s f F and literals,
    /// which shows no sign ("mm\:ss\.ff"; "%h" for a field alone). FormatError for any other letter.
    std::string ToString(std::string_view pattern = "") const;

    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    TimeSpan operator-() const { return TimeSpan() - *this; }
    auto operator<=>(const TimeSpan&) const = default;

private:
    int64_t _ticks = 0;
};

enum class TimeZone { Utc, Local };

/// An instant of the years 1 to 9999 (RangeError outside them), and the zone whose clock shows it. Comparison and
/// arithmetic go by the instant, so they hold across zones and changes to summer time.
class DateTime {
public:
    /// The first instant of year 1, in UTC.
    constexpr DateTime() = default;
    /// From what the zone's clock shows, in ticks since the start of year 1.
    explicit DateTime(int64_t ticks, TimeZone zone = TimeZone::Utc);
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, TimeZone zone = TimeZone::Utc);

    static DateTime Now() { return UtcNow().ToLocal(); }
    static DateTime UtcNow();
    static DateTime FromUnixSeconds(int64_t seconds);
    static DateTime FromUnixMilliseconds(int64_t milliseconds);

    /// Reads ISO 8601 and the en-US forms ("3/5/2024 2:07 PM", "Tue, 05 Mar 2024 14:07:09 GMT"); FormatError for
    /// anything else. A text with a zone gives UTC, one without is local time, and a time alone is today's.
    static DateTime Parse(std::string_view text);
    static std::optional<DateTime> TryParse(std::string_view text);

    TimeZone Zone() const { return _zone; }
    TimeSpan UtcOffset() const { return _offset; }
    DateTime ToUtc() const { return At(_utcTicks, TimeZone::Utc); }
    DateTime ToLocal() const { return At(_utcTicks, TimeZone::Local); }
    /// Rounds toward the past.
    int64_t ToUnixSeconds() const;

    int64_t Ticks() const { return _utcTicks + _offset.Ticks(); }
    int Year() const;
    int Month() const;
    int Day() const;
    /// 0 is Sunday.
    int DayOfWeek() const;
    int Hour() const { return TimeOfDay().Hours(); }
    int Minute() const { return TimeOfDay().Minutes(); }
    int Second() const { return TimeOfDay().Seconds(); }
    TimeSpan TimeOfDay() const { return TimeSpan(Ticks() % TimeSpan::TicksPerDay); }
    /// The midnight that began this day.
    DateTime Date() const { return DateTime(Ticks() - TimeOfDay().Ticks(), _zone); }

    /// A pattern is one of d D f F g G M O R s t T u U Y (empty means G, "3/5/2024 2:07:09 PM"; FormatError for any
    /// other), or a picture of y M d H h m s f F t z K and literals ("yyyy-MM-dd HH:mm"; "%d" for a field alone).
    std::string ToString(std::string_view pattern = "") const;

    DateTime operator+(TimeSpan span) const;
    DateTime operator-(TimeSpan span) const;
    TimeSpan operator-(const DateTime& other) const { return TimeSpan(_utcTicks - other._utcTicks); }
    bool operator==(const DateTime& other) const { return _utcTicks == other._utcTicks; }
    std::weak_ordering operator<=>(const DateTime& other) const { return _utcTicks <=> other._utcTicks; }

private:
    static DateTime At(int64_t utcTicks, TimeZone zone);

    int64_t _utcTicks = 0;
    TimeSpan _offset;
    TimeZone _zone = TimeZone::Utc;
};

} // namespace Zendra
