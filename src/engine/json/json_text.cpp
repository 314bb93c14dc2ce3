#include "engine/json/json_text.h"

#include "engine/core/utf8.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>

namespace Zendra::JsonText {
namespace {

// Between these a number is written without an exponent. Below 2^53, so a whole one reads back as the same integer.
constexpr double SmallestPlain = 1e-6;
constexpr double LargestPlain = 9e15;

void AppendAscii(std::string& out, char character) {
    switch (character) {
    case '"': out += "\\\""; break;
    case '\\': out += "\\\\"; break;
    case '\b': out += "\\b"; break;
    case '\f': out += "\\f"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    default:
        if (character < ' ')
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
    const bool plain = value == 0 || (std::abs(value) >= SmallestPlain && std::abs(value) <= LargestPlain);
    const auto format = plain ? std::chars_format::fixed : std::chars_format::scientific;
    std::array<char, 32> digits;
    out.append(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), value, format).ptr);
}

void AppendString(std::string& out, std::string_view text) {
    out += '"';
    while (!text.empty()) {
        size_t length = 1;
        if (static_cast<unsigned char>(text.front()) < 0x80) {
            AppendAscii(out, text.front());
        } else if (const size_t sequence = Utf8::SequenceLength(text)) {
            length = sequence;
            out += text.substr(0, length);
        } else {
            out += "\uFFFD";
        }
        text.remove_prefix(length);
    }
    out += '"';
}

} // namespace Zendra::JsonText
