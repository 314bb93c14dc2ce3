#pragma once

#include "engine/core/color.h"
#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/render/font.h"

namespace Zendra {

class Texture;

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
