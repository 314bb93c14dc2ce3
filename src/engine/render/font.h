#pragma once

#include "engine/core/geometry.h"

#include <string_view>
#include <vector>

namespace Zendra {

struct TextStyle {
    /// The height of a line's letters, in the units of the rectangle.
    float fontSize = 14;
    bool bold = false;
    /// Where the text lies in its rectangle: (0, 0) is the bottom left, (1, 1) the top right.
    Vector2 alignment = {0, 1};
    /// Breaks lines at the rectangle's width.
    bool wrap = true;
};

/// The one typeface, which covers Latin and Cyrillic. It needs no display; a missing font file is an IoError.
namespace Font {

/// The room that a text takes when a wrapping style breaks it at `width`.
Vector2 Measure(std::string_view text, const TextStyle& style, float width = Math::Infinity);

struct PlacedGlyph {
    char32_t character;
    /// Where the pen is, on the baseline.
    Vector2 origin;
};

/// The visible characters of a text in a rectangle, which they may overflow.
std::vector<PlacedGlyph> Arrange(std::string_view text, const TextStyle& style, Rect rect);

struct GlyphImage {
    int width = 0;
    int height = 0;
    /// From the pen to the bottom left corner, in pixels.
    Vector2 corner;
    /// Row after row, from the bottom.
    std::vector<uint8_t> coverage;
};

GlyphImage Rasterize(char32_t character, bool bold, int pixelSize);

} // namespace Font
} // namespace Zendra
