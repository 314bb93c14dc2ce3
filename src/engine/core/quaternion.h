#pragma once

#include "engine/core/vector.h"

namespace Zendra {

/// A rotation. Angles are in degrees, and input that has no direction gives the identity.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static const Quaternion Identity;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    constexpr explicit Quaternion(const Vector4& v) : Quaternion(v.x, v.y, v.z, v.w) {}
    constexpr Vector4 ToVector4() const { return {x, y, z, w}; }

    /// Exact, by component; `Approximately` compares the rotations.
    bool operator==(const Quaternion&) const = default;

    /// Applies `q` first.
    constexpr Quaternion operator*(Quaternion q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    constexpr Quaternion& operator*=(Quaternion q) { return *this = *this * q; }
    constexpr Vector3 operator*(Vector3 v) const {
        const Vector3 axis = {x, y, z};
        const Vector3 across = Vector3::Cross(axis, v) * 2;
        return v + across * w + Vector3::Cross(axis, across);
    }

    /// Each in [0, 360). Facing straight up or down, Z is 0 and Y holds the whole turn.
    Vector3 EulerAngles() const;
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion Normalized() const;
    /// The angle is in [0, 360]; without a turn the axis is X.
    void ToAngleAxis(float& angle, Vector3& axis) const;
    bool IsFinite() const { return ToVector4().IsFinite(); }
    std::string ToString() const;

    /// Turns about Z, then X, then Y.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 angles) { return Euler(angles.x, angles.y, angles.z); }
    static Quaternion AngleAxis(float angle, Vector3 axis);
    /// Points Z along `forward`, with Y as near to `up` as it can be. When `up` is zero or parallel, the shortest turn.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up);
    /// The shortest turn from one direction to the other.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    /// The normalised linear blend. Like the other blends, it takes the shorter way round.
    static Quaternion Lerp(Quaternion from, Quaternion to, float t) {
        return LerpUnclamped(from, to, Math::Clamp01(t));
    }
    static Quaternion LerpUnclamped(Quaternion from, Quaternion to, float t);
    static Quaternion Slerp(Quaternion from, Quaternion to, float t) {
        return SlerpUnclamped(from, to, Math::Clamp01(t));
    }
    static Quaternion SlerpUnclamped(Quaternion from, Quaternion to, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxAngle);

    static constexpr float Dot(Quaternion a, Quaternion b) { return Vector4::Dot(a.ToVector4(), b.ToVector4()); }
    /// In [0, 180]; 0 for rotations that are approximately equal.
    static float Angle(Quaternion a, Quaternion b);
    /// Less than about 0.16 degrees apart.
    static bool Approximately(Quaternion a, Quaternion b);
};

inline constexpr Quaternion Quaternion::Identity{};

} // namespace Zendra
