/*
 * Gives colours access by channel number, rounding to bytes, and text forms.
 */
#include "engine/core/color.h"

#include "engine/core/errors.h"

#include <fmt/format.h>

namespace Zendra {
namespace {

// The order is that of ToVector4, which the const operator[] indexes, so the two must stay in
// step.
constexpr float Color::* Channels[] = {&Color::r, &Color::g, &Color::b, &Color::a};

uint8_t ToByte(float channel) {
    // A channel of 0.25 gives 63.75, which rounds to 64.
    return Math::ToInteger<uint8_t>(Math::Round(channel * 255));
}

} // namespace

float& Color::operator[](int channel) {
    return this->*At(Channels, channel);
}

std::string Color::ToString() const {
    return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", r, g, b, a);
}

Color32::Color32(const Color& color) : Color32(ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)) {}

std::string Color32::ToString() const {
    return fmt::format("RGBA({}, {}, {}, {})", r, g, b, a);
}

} // namespace Zendra
