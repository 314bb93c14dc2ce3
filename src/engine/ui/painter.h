#pragma once

#include "engine/core/color.h"
#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace Zendra {

class Texture;

struct TextStyle {
    /// The height of a line's letters, in the units of the rectangle.
    float fontSize = 14;
    bool bold = false;
    /// Where the text lies in its rectangle: (0, 0) is the bottom left, (1, 1) the top right.
    Vector2 alignment = {0, 1};
    /// Breaks lines at the rectangle's width.
    bool wrap = true;
};

/// Takes what an interface element looks like, in the element's own space. Later strokes cover earlier ones.
class Painter {
public:
    virtual ~Painter() = default;

    virtual void Fill(Rect rect, Color color) = 0;
    /// `part` is in fractions of the texture, from its bottom left.
    virtual void Picture(Rect rect, Color color, const Ref<Texture>& texture, Rect part) = 0;
    virtual void Write(Rect rect, Color color, std::string_view text, const TextStyle& style) = 0;
};

} // namespace Zendra
