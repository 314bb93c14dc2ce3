#pragma once

#include "engine/ui/visual.h"

namespace Zendra {

/// A sprite tinted by the colour; without one, a rectangle of the colour.
class Image final : public Visual {
public:
    Ref<Sprite> sprite;
    /// Fits the sprite into the middle of the rectangle instead of stretching it.
    bool keepAspect = false;

    void Paint(Painter& painter, Rect rect, Color shade) const override;
};

/// A whole texture, such as one that a camera draws into.
class RawImage final : public Visual {
public:
    Ref<Texture> texture;

    void Paint(Painter& painter, Rect rect, Color shade) const override;
};

} // namespace Zendra
