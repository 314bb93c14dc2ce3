/*
 * Answers questions about the machine and the user's language from the environment, a system file
 * and, as a fallback, the settings, and registers the answers as static properties for reflection.
 */
#include "engine/services/device.h"

#include "engine/core/encoding.h"
#include "engine/core/reflection.h"
#include "engine/core/text.h"
#include "engine/settings/settings.h"

#include <unicode/locid.h>

#include <cstdlib>
#include <fstream>

namespace Zendra::Device {
namespace {

/// Such as "ru", out of "ru_RU.UTF-8".
std::string LanguageCode() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // The first variable that is not empty decides, even if a later one names another
        // language. "C.UTF-8" counts as English.
        if (const char* locale = std::getenv(variable); locale && *locale) {
            const std::string_view name = locale;
            return name == "POSIX" || name == "C" || name.starts_with("C.")
                       ? "en"
                       : std::string(name.substr(0, name.find_first_of("_.@")));
        }
    }
    return "en";
}

/// The system's own, or where it has none a random one that the settings keep.
std::string MachineId() {
    constexpr std::string_view settingKey = "Zendra.MachineId";
    if (std::string id; std::ifstream("/etc/machine-id") >> id)
        return id;
    // Stored once and then reused. The identifier therefore changes if the settings lose this key.
    if (!Settings::HasKey(settingKey))
        Settings::SetString(settingKey, Text::NewGuid());
    return Settings::GetString(settingKey);
}

const auto registered = StaticClass("Zendra.Device")
                            .Property("platformName", &PlatformName)
                            .Property("applicationVersion", &ApplicationVersion)
                            .Property("uniqueIdentifier", &UniqueIdentifier)
                            .Property("systemLanguage", &SystemLanguage);

} // namespace

std::string PlatformName() {
    return "Linux";
}

std::string ApplicationVersion() {
    return KARVO_VERSION;
}

std::string UniqueIdentifier() {
    constexpr size_t digits = 32;
    // Takes half of the 64 hex digits, so the raw machine id is not given out. Changing the prefix
    // or the length changes every device's identifier.
    return Sha256Hex("Karvo device " + MachineId()).substr(0, digits);
}

std::string SystemLanguage() {
    icu::UnicodeString name;
    std::string text;
    return icu::Locale(LanguageCode().c_str()).getDisplayLanguage(icu::Locale::getEnglish(), name).toUTF8String(text);
}

} // namespace Zendra::Device
