#pragma once

#include "engine/ui/painter.h"
#include "engine/ui/rect_transform.h"

namespace Zendra {

/// What a canvas draws in the rectangle of an object, and what the pointer can hit there.
class Visual : public Component {
public:
    Color color = Color::White;
    /// When false, the pointer passes through. How transparent it is does not count.
    bool takesPointer = true;
    /// Set by controls: `tint` multiplies the colour and `fade` its alpha.
    Color tint = Color::White;
    float fade = 1;

    bool IsHitBy(const Ray& ray) const;
    virtual void Paint(Painter& painter, Rect rect, Color shade) const = 0;
};

/// Where a ray meets the plane of a rectangle, in the rectangle's space.
std::optional<Vector2> RayToLocal(const RectTransform& rect, const Ray& ray);

} // namespace Zendra
