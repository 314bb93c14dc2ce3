#include "foundation/text/string_utils.h"

#include "engine/core/encoding.h"

#include <charconv>

namespace Quarnel::StringUtils {
namespace {

/// Takes an escape off the front of `text`, if it begins with one.
std::optional<char16_t> TakeEscape(std::string_view& text) {
    constexpr std::string_view Prefix = "\\u";
    constexpr size_t Length = Prefix.size() + 4;
    if (!text.starts_with(Prefix) || text.size() < Length)
        return std::nullopt;
    uint16_t unit = 0;
    const char* end = text.data() + Length;
    if (std::from_chars(text.data() + Prefix.size(), end, unit, 16).ptr != end)
        return std::nullopt;
    text.remove_prefix(Length);
    return unit;
}

/// A graph gives several arguments as an array.
std::string FormatAny(std::string_view pattern, const Value& arg) {
    const auto list = arg.AsObject<List>();
    return list && list->IsObjectArray() ? Fmt(pattern, list->Items()) : Fmt(pattern, arg);
}

const auto registered = StaticClass("Quarnel.StringUtils")
                            .Method("Fmt", &FormatAny)
                            .Method(
                                "IsNullOrEmpty", +[](std::string_view text) { return IsNullOrEmpty(text); })
                            .Method("ToBase64", &ToBase64)
                            .Method("FromBase64", &FromBase64)
                            .Method("Equal", &Equal)
                            .Method("DecodeEncodedNonAsciiCharacters", &DecodeEncodedNonAsciiCharacters)
                            .Method("RemoveSymbols", &RemoveSymbols)
                            .Method(
                                "ClearText", +[](std::string_view text) { return ClearText(text); })
                            .Method("GetMaskParts", &GetMaskParts)
                            .Method("ContainsMask", &ContainsMask)
                            .Method("ContainsMaskParts", &ContainsMaskParts);

} // namespace

std::string Fmt(std::string_view pattern, const Value& arg) {
    return FormatValues(pattern, {&arg, 1});
}

std::string Fmt(std::string_view pattern, const std::vector<Value>& args) {
    return FormatValues(pattern, args);
}

bool IsNullOrEmpty(std::optional<std::string_view> text) {
    return !text || text->empty();
}

std::string ToBase64(std::string_view text) {
    return Zendra::ToBase64(text);
}

std::string FromBase64(std::string_view text) {
    const std::vector<uint8_t> bytes = Zendra::FromBase64(text);
    return Text::FromUtf32(Text::ToUtf32(std::string(bytes.begin(), bytes.end())));
}

bool Equal(std::string_view str, std::string_view other, bool ignoreCase) {
    return (ignoreCase ? Text::CollateIgnoreCase(str, other) : Text::Collate(str, other)) == 0;
}

std::string DecodeEncodedNonAsciiCharacters(std::string_view value) {
    std::string decoded;
    while (!value.empty()) {
        std::u16string units;
        while (const auto unit = TakeEscape(value))
            units += *unit;
        decoded += Text::FromUtf16(units);
        const std::string_view plain = value.substr(0, value.find('\\', 1));
        decoded += plain;
        value.remove_prefix(plain.size());
    }
    return decoded;
}

std::string RemoveSymbols(std::string_view s, std::string_view symbols) {
    const std::u32string unwanted = Text::ToUtf32(symbols);
    std::u32string characters = Text::ToUtf32(s);
    const auto removed = std::erase_if(characters, [&](char32_t c) { return unwanted.find(c) != unwanted.npos; });
    return removed == 0 ? std::string(s) : Text::FromUtf32(characters);
}

std::string ClearText(std::string_view text, std::u32string_view separators, char32_t whitespace) {
    const std::u32string characters = Text::ToUtf32(text);
    std::u32string cleared;
    bool inGap = false;
    for (const char32_t character : characters) {
        const bool separates = character == whitespace || separators.find(character) != separators.npos;
        if (!separates) {
            if (inGap && !cleared.empty())
                cleared += whitespace;
            cleared += character;
        }
        inGap = separates;
    }
    return cleared == characters ? std::string(text) : Text::FromUtf32(cleared);
}

std::vector<std::string> GetMaskParts(std::string_view mask) {
    return mask.empty() ? std::vector<std::string>() : Text::Split(ClearText(mask), ' ');
}

bool ContainsMask(std::string_view s, std::string_view mask) {
    return mask.empty() || Text::ContainsIgnoreCase(s, mask);
}

bool ContainsMaskParts(std::string_view s, const std::vector<std::string>& maskParts) {
    return std::ranges::all_of(maskParts, [s](const std::string& part) { return ContainsMask(s, part); });
}

} // namespace Quarnel::StringUtils
