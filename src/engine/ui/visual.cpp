/*
 * Tests whether a ray strikes a rectangle: the point where it meets the rectangle's plane is
 * carried into the rectangle's own space, where a plain containment test decides.
 */
#include "engine/ui/visual.h"

namespace Zendra {
namespace {

const Registration registered[] = {
    Class<Visual>("Zendra.Visual").Field("color", &Visual::color).Field("takesPointer", &Visual::takesPointer),
    Class<TextStyle>("Zendra.TextStyle")
        .Field("fontSize", &TextStyle::fontSize)
        .Field("bold", &TextStyle::bold)
        .Field("alignment", &TextStyle::alignment)
        .Field("wrap", &TextStyle::wrap),
};

} // namespace

bool Visual::IsHitBy(const Ray& ray) const {
    const auto rect = GetTransform().As<RectTransform>();
    const auto point = rect ? RayToLocal(*rect, ray) : std::nullopt;
    return point && rect->GetRect().Contains(*point);
}

std::optional<Vector2> RayToLocal(const RectTransform& rect, const Ray& ray) {
    const Vector3 scale = rect.WorldScale();
    const auto distance = Plane(rect.Forward(), rect.Position()).Raycast(ray);
    // A scale of zero flattens the rectangle and cannot be inverted, so such an object is not hit.
    if (!distance || scale.x == 0 || scale.y == 0)
        return std::nullopt;
    return Vector2(rect.InverseTransformPoint(ray.GetPoint(*distance)));
}

} // namespace Zendra
