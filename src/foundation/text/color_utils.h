#pragma once

#include "foundation/prelude.h"

/// A channel becomes a byte by truncation, and wraps when it lies outside 0 to 1.
namespace Quarnel::ColorUtils {

/// Red is the lowest byte.
int32_t ColorToInt32(Color color);
Color Int32ToColor(int32_t packed);
/// "RRGGBB" or "RRGGBBAA".
std::string ColorToString(Color color, bool alpha);
/// Never fails: a text that is too short logs a warning, and the channels that it lacks are 1.
Color StringToColor(std::string_view s);
/// Takes exactly six or eight hexadecimal digits; otherwise the colour is white.
bool TryParse(std::string_view s, Color& color);
/// 15 for what is no hexadecimal digit.
int HexToDecimal(char32_t character);
/// Opaque.
Color RandomColor();

} // namespace Quarnel::ColorUtils
