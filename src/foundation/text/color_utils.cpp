#include "foundation/text/color_utils.h"

namespace Quarnel::ColorUtils {
namespace {

constexpr float ByteMax = 255;
constexpr size_t OpaqueDigits = 6;
constexpr size_t AlphaDigits = 8;

uint8_t ToByte(float channel) {
    return static_cast<uint8_t>(Math::ToInt32(channel * ByteMax));
}

const auto registered = StaticClass("Quarnel.ColorUtils")
                            .Method("ColorToInt32", &ColorToInt32)
                            .Method("Int32ToColor", &Int32ToColor)
                            .Method("ColorToString", &ColorToString)
                            .Method("StringToColor", &StringToColor)
                            .Method("RandomColor", &RandomColor);

} // namespace

int32_t ColorToInt32(Color color) {
    return ToByte(color.r) | ToByte(color.g) << 8 | ToByte(color.b) << 16 | ToByte(color.a) << 24;
}

Color Int32ToColor(int32_t packed) {
    const auto byteAt = [packed](int bit) { return static_cast<uint8_t>(packed >> bit); };
    return Color32(byteAt(0), byteAt(8), byteAt(16), byteAt(24)).ToColor();
}

std::string ColorToString(Color color, bool alpha) {
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a))
        .substr(0, alpha ? AlphaDigits : OpaqueDigits);
}

Color StringToColor(std::string_view s) {
    const std::u32string digits = Text::ToUtf32(s);
    Color color = Color::White;
    for (size_t i = 0; i + 1 < std::min(digits.size(), AlphaDigits); i += 2) {
        const int byte = HexToDecimal(digits[i]) * 16 + HexToDecimal(digits[i + 1]);
        color[static_cast<int>(i / 2)] = static_cast<float>(byte) / ByteMax;
    }
    if (digits.size() < OpaqueDigits)
        Log::Warning(fmt::format("The colour \"{}\" has fewer than {} digits.", s, OpaqueDigits));
    return color;
}

bool TryParse(std::string_view s, Color& color) {
    const bool valid = (s.size() == OpaqueDigits || s.size() == AlphaDigits) &&
                       s.find_first_not_of("0123456789ABCDEFabcdef") == s.npos;
    color = valid ? StringToColor(s) : Color::White;
    return valid;
}

int HexToDecimal(char32_t character) {
    constexpr int Highest = 15;
    for (const std::u32string_view digits : {U"0123456789ABCDEF", U"0123456789abcdef"}) {
        if (const size_t value = digits.find(character); value != digits.npos)
            return static_cast<int>(value);
    }
    return Highest;
}

Color RandomColor() {
    return {Random::Unit(), Random::Unit(), Random::Unit()};
}

} // namespace Quarnel::ColorUtils
