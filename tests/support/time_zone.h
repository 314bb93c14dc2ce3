#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace Zendra::Testing {

/// Sets the local time zone ("TZ") while it lives, and puts the earlier one back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const std::string& zone) {
        if (const char* previous = std::getenv("TZ"))
            _previous = previous;
        Set(zone);
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;
    ~ScopedTimeZone() { Set(_previous); }

private:
    static void Set(const std::optional<std::string>& zone) {
        zone ? setenv("TZ", zone->c_str(), 1) : unsetenv("TZ");
        tzset();
    }

    std::optional<std::string> _previous;
};

} // namespace Zendra::Testing
