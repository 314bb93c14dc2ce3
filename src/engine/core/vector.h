/*
 * Defines the plain float vectors for two, three and four axes, with the short arithmetic inline
 * and the longer operations declared for the source file. Each type offers the same core of
 * operators, lengths and blends, while angles, damping and reflection exist for two and three axes
 * only. Operators build new values, and the compound forms assign such a value back. Conversions
 * between the types are explicit, and their bodies and the named constants stand at the end, where
 * the types they need are complete.
 */
#pragma once

#include "engine/core/math.h"

#include <string>

// Axes are left-handed: X right, Y up, Z forward. `==` is exact, and an index that names no axis is a RangeError.
namespace Zendra {

// The Vector2 constructors refer to these types before they are defined.
struct Vector3;
struct Vector4;

/// A vector no longer than this has no direction, and two points nearer than this are approximately equal.
inline constexpr float VectorTolerance = 1e-5f;

/// The operations mean what they do for `Vector3`.
struct Vector2 {
    // The defaults make a default-constructed vector equal to `Zero`.
    float x = 0, y = 0;

    // Only declared here, since a class is incomplete inside its own body and cannot hold a
    // constexpr value of itself.
    static const Vector2 Zero, One, Up, Down, Right, Left;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}
    // Explicit because it drops Z, so an axis is not lost by an unnoticed conversion.
    constexpr explicit Vector2(const Vector3& v);
    constexpr explicit Vector2(const Vector4& v);

    // Compares each component with no tolerance. A vector with a NaN is not even equal to itself;
    // use `Approximately` for computed positions.
    bool operator==(const Vector2&) const = default;
    float& operator[](int axis);
    float operator[](int axis) const;

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator+(Vector2 v) const { return {x + v.x, y + v.y}; }
    constexpr Vector2 operator-(Vector2 v) const { return {x - v.x, y - v.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor is not tested: at run time a 0 yields infinities or NaN, which `IsFinite`
    // reports.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    friend constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }
    constexpr Vector2& operator+=(Vector2 v) { return *this = *this + v; }
    constexpr Vector2& operator-=(Vector2 v) { return *this = *this - v; }
    constexpr Vector2& operator*=(float s) { return *this = *this * s; }
    constexpr Vector2& operator/=(float s) { return *this = *this / s; }

    // Enough for comparing lengths without a square root: shorter than 5 means below 25 here. A
    // component beyond about 1.8e19 squares past the float range and gives infinity.
    constexpr float SqrMagnitude() const { return Dot(*this, *this); }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector2 Normalized() const;
    // False as soon as one component is infinite or NaN.
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y); }
    std::string ToString() const;

    // Zero for perpendicular vectors, negative when they point more than 90 degrees apart.
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    /// The Z of the cross product in space.
    static constexpr float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
    // Multiplies axis by axis, so (2, 3) and (4, 5) give (8, 15). `Dot` would add these to 23.
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    // `t` may leave [0, 1] and then extrapolates: from 10 to 20, a `t` of 1.5 gives 25. At 1 the
    // sum can miss `to` by a rounding error.
    static constexpr Vector2 LerpUnclamped(Vector2 from, Vector2 to, float t) { return from + (to - from) * t; }
    // Stops at the ends, so the same `t` of 1.5 gives 20.
    static constexpr Vector2 Lerp(Vector2 from, Vector2 to, float t) {
        return LerpUnclamped(from, to, Math::Clamp01(t));
    }
    // `maxDistance` is for this one call, not a speed: 3 units a second over a step of 0.02
    // seconds is 0.06.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance);
    // Pass the same `velocity` variable on each call for one moving value; two values that share
    // it would disturb each other.
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float deltaTime,
                              float maxSpeed = Math::Infinity);
    static float Angle(Vector2 from, Vector2 to);
    /// Positive from X towards Y.
    static float SignedAngle(Vector2 from, Vector2 to);
    static Vector2 Project(Vector2 v, Vector2 onto);
    // The normal must have length 1, as in the Vector3 form.
    static Vector2 Reflect(Vector2 v, Vector2 unitNormal);
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    static Vector2 Min(Vector2 a, Vector2 b);
    static Vector2 Max(Vector2 a, Vector2 b);
    // Not transitive: 0 is near 0.8e-5 and that is near 1.6e-5, yet the ends are too far apart.
    static bool Approximately(Vector2 a, Vector2 b);
};

struct Vector3 {
    float x = 0, y = 0, z = 0;

    // `Forward` is +Z, in keeping with the left-handed axes.
    static const Vector3 Zero, One, Up, Down, Right, Left, Forward, Back;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}
    // Places a flat vector in space: (1, 2) becomes (1, 2, 0) unless a Z is given.
    constexpr explicit Vector3(const Vector2& v, float z = 0) : x(v.x), y(v.y), z(z) {}
    constexpr explicit Vector3(const Vector4& v);

    bool operator==(const Vector3&) const = default;
    // Returns a reference, so `v[1] = 5` writes y.
    float& operator[](int axis);
    float operator[](int axis) const;

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator+(Vector3 v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr Vector3 operator-(Vector3 v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    friend constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
    constexpr Vector3& operator+=(Vector3 v) { return *this = *this + v; }
    constexpr Vector3& operator-=(Vector3 v) { return *this = *this - v; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr Vector3& operator/=(float s) { return *this = *this / s; }

    // `Magnitude`, `Distance` and the tolerance tests build on this, so all three axes weigh the
    // same in them.
    constexpr float SqrMagnitude() const { return Dot(*this, *this); }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    /// Zero for a vector that has no direction.
    Vector3 Normalized() const;
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
    /// Such as "(1.00, 2.00, 3.00)".
    std::string ToString() const;

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both inputs, and swapping them flips the sign. `Right` cross `Up` is (0, 0,
    // 1), which is `Forward`.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    // Blends each axis on its own, so between two directions the length dips: halfway from `Right`
    // to `Up` it is about 0.71. `Slerp` keeps the length.
    static constexpr Vector3 LerpUnclamped(Vector3 from, Vector3 to, float t) { return from + (to - from) * t; }
    static constexpr Vector3 Lerp(Vector3 from, Vector3 to, float t) {
        return LerpUnclamped(from, to, Math::Clamp01(t));
    }
    /// Turns the direction at an even rate while the length changes linearly.
    static Vector3 Slerp(Vector3 from, Vector3 to, float t);
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);
    /// One step of a critically damped spring that never overshoots. `velocity` carries its state between calls.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                              float maxSpeed = Math::Infinity);
    /// Degrees in [0, 180]; 0 when either is zero.
    static float Angle(Vector3 from, Vector3 to);
    /// `Angle`, negated when the cross product points against `axis`.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    /// Zero when `onto` is zero.
    static Vector3 Project(Vector3 v, Vector3 onto);
    /// Unchanged when `normal` is zero.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 normal) { return v - Project(v, normal); }
    // Takes away the part along the normal twice. For (1, -1, 0) on (0, 1, 0), the dot product is
    // -1 and the result is (1, 1, 0). A normal of length 2 would count four times over.
    static constexpr Vector3 Reflect(Vector3 v, Vector3 unitNormal) {
        return v - unitNormal * (2 * Dot(v, unitNormal));
    }
    // Limits the length and keeps the direction, unlike `Min`, which works on each axis and can
    // turn the vector.
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    // Takes the smaller value on each axis, so the result can be a point that is neither input:
    // (1, 5, 0) and (3, 2, 0) give (1, 2, 0).
    static Vector3 Min(Vector3 a, Vector3 b);
    static Vector3 Max(Vector3 a, Vector3 b);
    static bool Approximately(Vector3 a, Vector3 b);
};

/// The operations mean what they do for `Vector3`.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;

    static const Vector4 Zero, One;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    // Z and W keep their default of 0.
    constexpr explicit Vector4(const Vector2& v) : x(v.x), y(v.y) {}
    // W is 0 unless given, so pass 1 where a matrix product needs a point that translation moves.
    constexpr explicit Vector4(const Vector3& v, float w = 0) : x(v.x), y(v.y), z(v.z), w(w) {}

    bool operator==(const Vector4&) const = default;
    float& operator[](int axis);
    float operator[](int axis) const;

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator+(Vector4 v) const { return {x + v.x, y + v.y, z + v.z, w + v.w}; }
    constexpr Vector4 operator-(Vector4 v) const { return {x - v.x, y - v.y, z - v.z, w - v.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    friend constexpr Vector4 operator*(float s, Vector4 v) { return v * s; }
    constexpr Vector4& operator+=(Vector4 v) { return *this = *this + v; }
    constexpr Vector4& operator-=(Vector4 v) { return *this = *this - v; }
    constexpr Vector4& operator*=(float s) { return *this = *this * s; }
    constexpr Vector4& operator/=(float s) { return *this = *this / s; }

    // W counts like any other axis: (0, 0, 0, 1) has length 1.
    constexpr float SqrMagnitude() const { return Dot(*this, *this); }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector4 Normalized() const;
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w); }
    std::string ToString() const;

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
    static float Distance(Vector4 a, Vector4 b) { return (a - b).Magnitude(); }
    static constexpr Vector4 LerpUnclamped(Vector4 from, Vector4 to, float t) { return from + (to - from) * t; }
    static constexpr Vector4 Lerp(Vector4 from, Vector4 to, float t) {
        return LerpUnclamped(from, to, Math::Clamp01(t));
    }
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistance);
    // W takes part in the projection as well, since the dot product spans four axes.
    static Vector4 Project(Vector4 v, Vector4 onto);
    static Vector4 Min(Vector4 a, Vector4 b);
    static Vector4 Max(Vector4 a, Vector4 b);
    static bool Approximately(Vector4 a, Vector4 b);
};

// These bodies read the fields of types defined after the class that declares them, so they can
// stand only here.
constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}
constexpr Vector2::Vector2(const Vector4& v) : x(v.x), y(v.y) {}
constexpr Vector3::Vector3(const Vector4& v) : x(v.x), y(v.y), z(v.z) {}

// Constant expressions that are inline, so each source file can include the header without a clash
// of definitions.
inline constexpr Vector2 Vector2::Zero{0, 0};
inline constexpr Vector2 Vector2::One{1, 1};
inline constexpr Vector2 Vector2::Up{0, 1};
inline constexpr Vector2 Vector2::Down{0, -1};
inline constexpr Vector2 Vector2::Right{1, 0};
inline constexpr Vector2 Vector2::Left{-1, 0};

inline constexpr Vector3 Vector3::Zero{0, 0, 0};
inline constexpr Vector3 Vector3::One{1, 1, 1};
inline constexpr Vector3 Vector3::Up{0, 1, 0};
inline constexpr Vector3 Vector3::Down{0, -1, 0};
inline constexpr Vector3 Vector3::Right{1, 0, 0};
inline constexpr Vector3 Vector3::Left{-1, 0, 0};
inline constexpr Vector3 Vector3::Forward{0, 0, 1};
inline constexpr Vector3 Vector3::Back{0, 0, -1};

inline constexpr Vector4 Vector4::Zero{0, 0, 0, 0};
inline constexpr Vector4 Vector4::One{1, 1, 1, 1};

} // namespace Zendra
