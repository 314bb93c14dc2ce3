/*
 * Appends numbers and strings to a growing text in JSON spelling. Strings are checked as a whole
 * for valid UTF-8 first and then escaped byte by byte, which works because every escaped character
 * is a single ASCII byte.
 */
#include "engine/json/json_text.h"

#include "engine/core/text.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>

namespace Zendra::JsonText {
namespace {

// Between these a number is written without an exponent. Below 2^53, so a whole one reads back as the same integer.
constexpr double SmallestPlain = 1e-6;
constexpr double LargestPlain = 9e15;

void AppendEscaped(std::string& out, char character) {
    switch (character) {
    case '"': out += "\\\""; break;
    case '\\': out += "\\\\"; break;
    case '\b': out += "\\b"; break;
    case '\f': out += "\\f"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    default:
        // Where char is signed, bytes from 0x80 up are negative; without the cast they would be
        // escaped too, breaking multibyte characters.
        if (static_cast<unsigned char>(character) < ' ')
            out += fmt::format("\\u{:04x}", static_cast<int>(character));
        else
            out += character;
    }
}

} // namespace

void AppendReal(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // Zero lies below the range but is let in, or it would be written as 0e+00.
    const bool plain = value == 0 || (std::abs(value) >= SmallestPlain && std::abs(value) <= LargestPlain);
    const auto format = plain ? std::chars_format::fixed : std::chars_format::scientific;
    // The longest results, such as a negative 17-digit number just above 1e-6, take 25 characters.
    std::array<char, 32> digits;
    out.append(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), value, format).ptr);
}

void AppendString(std::string& out, std::string_view text) {
    if (!Text::IsValidUtf8(text)) {
        // Ill-formed text is repaired before the opening quote is written. The nested call ends
        // only if the round trip yields valid UTF-8.
        AppendString(out, Text::FromUtf32(Text::ToUtf32(text)));
        return;
    }
    out += '"';
    for (const char character : text)
        AppendEscaped(out, character);
    out += '"';
}

} // namespace Zendra::JsonText
