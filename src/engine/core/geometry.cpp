/*
 * Answers overlap, containment and nearest-point questions for axis-aligned shapes, and finds
 * where a ray meets a plane. Rect keeps a corner and a size, Bounds a centre and half sizes, so
 * the work on both goes through Min, Max and FromMinMax. Overlaps rests on Intersection.
 */
#include "engine/core/geometry.h"

#include <fmt/format.h>

namespace Zendra {

bool Rect::Contains(Vector2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
}

bool Rect::Overlaps(const Rect& other) const {
    const Rect shared = Intersection(other);
    return shared.width > 0 && shared.height > 0;
}

Rect Rect::Intersection(const Rect& other) const {
    const Vector2 min = Vector2::Max(Min(), other.Min());
    // The upper corner is held at `min`, so a gap gives size 0, not a negative one: x spans 0 to 2
    // and 5 to 6 give x 5, width 0.
    return FromMinMax(min, Vector2::Max(min, Vector2::Min(Max(), other.Max())));
}

std::string Rect::ToString() const {
    return fmt::format("(x:{:.2f}, y:{:.2f}, width:{:.2f}, height:{:.2f})", x, y, width, height);
}

bool Bounds::Intersects(const Bounds& other) const {
    // Sizes 2 and 4 make a box reaching 3 each way, the farthest apart that the centres may be.
    return Bounds(center, Size() + other.Size()).Contains(other.center);
}

Vector3 Bounds::ClosestPoint(Vector3 point) const {
    return Vector3::Min(Vector3::Max(point, Min()), Max());
}

void Bounds::Encapsulate(Vector3 point) {
    Encapsulate(Bounds(point, Vector3::Zero));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(Vector3::Min(Min(), other.Min()), Vector3::Max(Max(), other.Max()));
}

std::string Bounds::ToString() const {
    return fmt::format("Center: {}, Extents: {}", center.ToString(), extents.ToString());
}

std::string Ray::ToString() const {
    return fmt::format("Origin: {}, Direction: {}", origin.ToString(), direction.ToString());
}

std::optional<float> Plane::Raycast(const Ray& ray) const {
    // A parallel ray divides by zero; the infinity or NaN is turned away below.
    const float along = -SignedDistance(ray.origin) / Vector3::Dot(normal, ray.direction);
    return along >= 0 && std::isfinite(along) ? std::optional(along) : std::nullopt;
}

} // namespace Zendra
