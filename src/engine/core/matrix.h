#pragma once

#include "engine/core/quaternion.h"

namespace Zendra {

/// Column-major, for column vectors; the identity by default. An index outside 0 to 3 is a RangeError.
struct Matrix4 {
    Vector4 columns[4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static const Matrix4 Identity, Zero;

    /// Scales, then rotates, then moves.
    static Matrix4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    /// Both projections look along +Z and map the near and far planes to depths -1 and 1.
    static Matrix4 Perspective(float verticalDegrees, float aspect, float nearPlane, float farPlane);
    static Matrix4 Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);

    bool operator==(const Matrix4&) const = default;
    float& operator()(int row, int column);
    float operator()(int row, int column) const;
    Vector4 Column(int index) const;
    Vector4 Row(int index) const;
    /// The sixteen floats, column after column.
    const float* Data() const { return reinterpret_cast<const float*>(columns); }

    /// Applies `other` first.
    Matrix4 operator*(const Matrix4& other) const;
    constexpr Vector4 operator*(Vector4 v) const {
        return columns[0] * v.x + columns[1] * v.y + columns[2] * v.z + columns[3] * v.w;
    }
    /// For affine matrices: the last row is ignored.
    constexpr Vector3 MultiplyPoint(Vector3 point) const { return Vector3(*this * Vector4(point, 1)); }
    constexpr Vector3 MultiplyVector(Vector3 vector) const { return Vector3(*this * Vector4(vector, 0)); }
    /// With the perspective division; zero for a point in the plane of the eye.
    Vector3 ProjectPoint(Vector3 point) const;

    float Determinant() const;
    /// `Zero` when there is none.
    Matrix4 Inverse() const;
    Matrix4 Transposed() const;
};

inline constexpr Matrix4 Matrix4::Identity{};
inline constexpr Matrix4 Matrix4::Zero{{Vector4::Zero, Vector4::Zero, Vector4::Zero, Vector4::Zero}};

} // namespace Zendra
