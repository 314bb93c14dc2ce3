#pragma once

#include "engine/core/vector.h"

#include <optional>

namespace Zendra {

/// An axis-aligned rectangle, given by its lowest corner and its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    constexpr Rect(Vector2 position, Vector2 size) : Rect(position.x, position.y, size.x, size.y) {}
    static constexpr Rect FromMinMax(Vector2 min, Vector2 max) { return {min, max - min}; }

    bool operator==(const Rect&) const = default;

    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return Min() + Size(); }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return Min() + Size() / 2; }

    /// The lower edges belong to it, the upper ones do not.
    bool Contains(Vector2 point) const;
    bool Overlaps(const Rect& other) const;
    /// Has no area when they do not overlap.
    Rect Intersection(const Rect& other) const;
    std::string ToString() const;
};

/// An axis-aligned box, its faces included.
struct Bounds {
    Vector3 center;
    /// Half of the size.
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 center, Vector3 size) : center(center), extents(size / 2) {}
    static constexpr Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) / 2, max - min}; }

    bool operator==(const Bounds&) const = default;

    constexpr Vector3 Min() const { return center - extents; }
    constexpr Vector3 Max() const { return center + extents; }
    constexpr Vector3 Size() const { return extents * 2; }

    bool Contains(Vector3 point) const { return ClosestPoint(point) == point; }
    bool Intersects(const Bounds& other) const;
    Vector3 ClosestPoint(Vector3 point) const;
    /// Grows just enough to hold it.
    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    std::string ToString() const;
};

struct Ray {
    Vector3 origin;
    /// Normalised by the constructor.
    Vector3 direction = Vector3::Forward;

    constexpr Ray() = default;
    Ray(Vector3 origin, Vector3 direction) : origin(origin), direction(direction.Normalized()) {}

    bool operator==(const Ray&) const = default;

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
    std::string ToString() const;
};

/// The points p for which dot(normal, p) + distance is 0.
struct Plane {
    /// Normalised by the constructors.
    Vector3 normal = Vector3::Up;
    float distance = 0;

    constexpr Plane() = default;
    Plane(Vector3 facing, float distance) : normal(facing.Normalized()), distance(distance) {}
    Plane(Vector3 facing, Vector3 point) : normal(facing.Normalized()), distance(-Vector3::Dot(normal, point)) {}

    bool operator==(const Plane&) const = default;

    /// Positive on the side that the normal points to.
    constexpr float SignedDistance(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }
    constexpr Vector3 ClosestPoint(Vector3 point) const { return point - normal * SignedDistance(point); }
    /// How far along the ray it meets either side; none when it runs parallel or away.
    std::optional<float> Raycast(const Ray& ray) const;
};

} // namespace Zendra
