/*
 * Builds, multiplies and inverts matrices stored as four columns. Projections, determinants and
 * inverses come from glm, whose matrices are also column-major, so a bit cast converts between the
 * two. Determinant and Inverse compute in doubles and narrow the result at the end.
 */
#include "engine/core/matrix.h"

#include "engine/core/errors.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <bit>

namespace Zendra {
namespace {

/// In double precision, so that the determinant of a very small or very large scale stays in range.
glm::dmat4 Widen(const Matrix4& matrix) {
    return glm::dmat4(std::bit_cast<glm::mat4>(matrix));
}

Matrix4 FromGlm(const glm::mat4& matrix) {
    return std::bit_cast<Matrix4>(matrix);
}

} // namespace

Matrix4 Matrix4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // Each of the first three columns is where an axis lands, stretched by its scale; the last
    // holds the position, with w 1 so that matrices chain.
    return {{Vector4(rotation * Vector3::Right * scale.x), Vector4(rotation * Vector3::Up * scale.y),
             Vector4(rotation * Vector3::Forward * scale.z), Vector4(position, 1)}};
}

Matrix4 Matrix4::Perspective(float verticalDegrees, float aspect, float nearPlane, float farPlane) {
    // Half the height of the view at the near plane: 90 degrees and a near plane of 0.5 give 0.5,
    // and an aspect of 2 makes `right` 1.
    const float top = nearPlane * std::tan(verticalDegrees * Math::Deg2Rad / 2);
    const float right = top * aspect;
    return FromGlm(glm::frustumLH_NO(-right, right, -top, top, nearPlane, farPlane));
}

Matrix4 Matrix4::Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    return FromGlm(glm::orthoLH_NO(left, right, bottom, top, nearPlane, farPlane));
}

float& Matrix4::operator()(int row, int column) {
    return At(columns, column)[row];
}

float Matrix4::operator()(int row, int column) const {
    return At(columns, column)[row];
}

Vector4 Matrix4::Column(int index) const {
    return At(columns, index);
}

Vector4 Matrix4::Row(int index) const {
    return {columns[0][index], columns[1][index], columns[2][index], columns[3][index]};
}

Matrix4 Matrix4::operator*(const Matrix4& other) const {
    // Starts as a copy of `other` because each column of the product depends only on the same
    // column of `other`, so it can be overwritten in place.
    Matrix4 product = other;
    for (Vector4& column : product.columns)
        column = *this * column;
    return product;
}

Vector3 Matrix4::ProjectPoint(Vector3 point) const {
    const Vector4 projected = *this * Vector4(point, 1);
    return projected.w == 0 ? Vector3::Zero : Vector3(projected) / projected.w;
}

float Matrix4::Determinant() const {
    return static_cast<float>(glm::determinant(Widen(*this)));
}

Matrix4 Matrix4::Inverse() const {
    const Matrix4 inverse = FromGlm(glm::mat4(glm::inverse(Widen(*this))));
    // A singular matrix divides by a zero determinant, and a huge inverse can overflow when
    // narrowed to float; both leave values that are not finite and give `Zero`.
    return std::ranges::all_of(inverse.columns, &Vector4::IsFinite) ? inverse : Zero;
}

Matrix4 Matrix4::Transposed() const {
    return {{Row(0), Row(1), Row(2), Row(3)}};
}

} // namespace Zendra
