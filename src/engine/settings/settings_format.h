#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Zendra::Settings {

using Setting = std::variant<int32_t, float, std::string>;
using SettingMap = std::map<std::string, Setting, std::less<>>;

/// JSON such as {"Music": {"int": 1}, "Zoom": {"float": "0.5"}, "Name": {"text": "Ada"}}. JSON has no infinities and
/// only UTF-8, so a float is quoted, and in keys and texts "%XX" stands for a byte.
std::string Encode(const SettingMap& settings);
/// Throws on anything else.
SettingMap Decode(std::string_view text);

} // namespace Zendra::Settings
