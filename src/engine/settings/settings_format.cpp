/*
 * Turns the settings map into JSON text and back. Each key maps to an object with a single member,
 * whose name gives the type, so that a value returns as the type it was set with. Keys and texts
 * pass through Escape and Unescape, because JSON text cannot hold arbitrary bytes.
 */
#include "engine/settings/settings_format.h"

#include "engine/core/text.h"
#include "engine/json/json.h"

#include <fmt/format.h>

#include <charconv>

namespace Zendra::Settings {
namespace {

constexpr int IndentSpaces = 2;

std::string Escape(std::string_view bytes) {
    const bool isUtf8 = Text::IsValidUtf8(bytes);
    std::string text;
    for (const unsigned char byte : bytes) {
        // The percent sign is always escaped, or Unescape could not tell it from an escape: "50%"
        // becomes "50%25". Valid UTF-8 stays readable, while in other text a byte FF becomes
        // "%FF".
        if (byte == '%' || (byte >= 0x80 && !isUtf8))
            text += fmt::format("%{:02X}", byte);
        else
            text += static_cast<char>(byte);
    }
    return text;
}

std::string Unescape(std::string_view text) {
    std::string bytes;
    for (size_t percent = text.find('%'); percent != std::string_view::npos; percent = text.find('%')) {
        const std::string_view digits = text.substr(percent + 1, 2);
        const char* end = digits.data() + digits.size();
        unsigned char byte = 0;
        // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage): the end is given
        if (digits.size() != 2 || std::from_chars(digits.data(), end, byte, 16).ptr != end)
            throw FormatError("A percent sign lacks its two digits.");
        bytes.append(text.substr(0, percent)).push_back(static_cast<char>(byte));
        // Drops the part already handled, so a decoded percent sign is not read again: "a%25b"
        // leaves "b" and gives "a%b".
        text.remove_prefix(percent + 1 + digits.size());
    }
    return bytes.append(text);
}

JsonMember EncodeSetting(const Setting& setting) {
    if (const auto* integer = std::get_if<int32_t>(&setting))
        return {"int", *integer};
    if (const auto* real = std::get_if<float>(&setting))
        return {"float", Text::FromNumber(*real)};
    return {"text", Escape(std::get<std::string>(setting))};
}

Setting DecodeSetting(std::string_view key, const JsonNode& entry) {
    if (entry.Count() == 1) {
        // Comparing both widths refuses numbers beyond 32 bits, such as 3000000000, which would
        // otherwise be cut short.
        if (const JsonNode value = entry.Find("int"); value.IsInteger() && value.AsInt() == value.AsInt64())
            return value.AsInt();
        if (const JsonNode value = entry.Find("float"); value.IsString())
            return Text::ParseFloat(value.AsText());
        if (const JsonNode value = entry.Find("text"); value.IsString())
            return Unescape(value.AsText());
    }
    throw FormatError(fmt::format("\"{}\" is not an integer, a float or a text.", key));
}

} // namespace

std::string Encode(const SettingMap& settings) {
    const JsonNode root = JsonNode::NewObject();
    for (const auto& [key, setting] : settings)
        root.Set(Escape(key), JsonNode::NewObject({EncodeSetting(setting)}));
    return root.ToString(IndentSpaces) + '\n';
}

SettingMap Decode(std::string_view text) {
    const JsonNode root = JsonNode::Parse(text);
    if (!root.IsObject())
        throw FormatError("It is not a JSON object.");
    SettingMap settings;
    // One bad entry fails the whole text. If two keys unescape to the same bytes, as "A" and "%41"
    // do, the later one wins.
    for (const auto& [key, entry] : root.Members())
        settings[Unescape(key)] = DecodeSetting(key, entry);
    return settings;
}

} // namespace Zendra::Settings
