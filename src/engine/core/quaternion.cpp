#include "engine/core/quaternion.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <numbers>

namespace Zendra {
namespace {

constexpr double RadiansPerDegree = std::numbers::pi / 180;

glm::vec3 ToGlm(Vector3 v) {
    return {v.x, v.y, v.z};
}

Quaternion AboutUnitAxis(float angle, Vector3 axis) {
    const double half = angle * RadiansPerDegree / 2;
    return Quaternion(Vector4(axis * static_cast<float>(std::sin(half)), static_cast<float>(std::cos(half))));
}

float ToDegreesInTurn(double radians) {
    // Rounding noise just below zero must read as 0, not as nearly 360.
    constexpr double NoiseDegrees = 1e-4;
    const double degrees = std::remainder(radians / RadiansPerDegree, 360);
    return static_cast<float>(degrees < -NoiseDegrees ? degrees + 360 : degrees <= 0 ? 0 : degrees);
}

/// Of the two quaternions that stand for `rotation`, the one nearer to `reference`.
Vector4 NearerForm(Quaternion rotation, Quaternion reference) {
    return rotation.ToVector4() * Math::Sign(Quaternion::Dot(rotation, reference));
}

} // namespace

Vector3 Quaternion::EulerAngles() const {
    // Sums and differences of the components separate yaw + roll from yaw - roll. Unlike an arcsine of the pitch,
    // this keeps its precision up to the poles, where only one of the two is defined.
    constexpr double PoleRatio = 1e-6;
    const glm::dvec2 difference(double{w} + x, double{y} - z);
    const glm::dvec2 sum(double{w} - x, double{y} + z);
    const double differenceWeight = glm::length(difference);
    const double sumWeight = glm::length(sum);
    if (differenceWeight == 0 && sumWeight == 0)
        return Vector3::Zero;

    double halfDifference = std::atan2(difference.y, difference.x);
    double halfSum = std::atan2(sum.y, sum.x);
    if (sumWeight < PoleRatio * differenceWeight)
        halfSum = halfDifference;
    else if (differenceWeight < PoleRatio * sumWeight)
        halfDifference = halfSum;
    const double pitch = 2 * std::atan2(differenceWeight, sumWeight) - std::numbers::pi / 2;
    return {ToDegreesInTurn(pitch), ToDegreesInTurn(halfSum + halfDifference),
            ToDegreesInTurn(halfSum - halfDifference)};
}

Quaternion Quaternion::Normalized() const {
    const float length = ToVector4().Magnitude();
    return length > 0 && std::isfinite(length) ? Quaternion(ToVector4() / length) : Identity;
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    const Vector3 scaledAxis = {x, y, z};
    const float sine = scaledAxis.Magnitude();
    angle = sine > 0 ? 2 * std::atan2(sine, w) * Math::Rad2Deg : 0;
    axis = sine > 0 ? scaledAxis / sine : Vector3::Right;
}

std::string Quaternion::ToString() const {
    return fmt::format("({:.5f}, {:.5f}, {:.5f}, {:.5f})", x, y, z, w);
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    return AboutUnitAxis(y, Vector3::Up) * AboutUnitAxis(x, Vector3::Right) * AboutUnitAxis(z, Vector3::Forward);
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    axis = axis.Normalized();
    return axis == Vector3::Zero ? Identity : AboutUnitAxis(angle, axis);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    forward = forward.Normalized();
    const Vector3 across = Vector3::Cross(up.Normalized(), forward);
    // Projected, since the cross product of nearly parallel vectors is not quite square to them.
    const Vector3 right = Vector3::ProjectOnPlane(across, forward).Normalized();
    if (right == Vector3::Zero)
        return FromToRotation(Vector3::Forward, forward);
    const glm::quat q = glm::quat_cast(glm::mat3(ToGlm(right), ToGlm(Vector3::Cross(forward, right)), ToGlm(forward)));
    return Quaternion(q.x, q.y, q.z, q.w).Normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    from = from.Normalized();
    to = to.Normalized();
    if (from == Vector3::Zero || to == Vector3::Zero)
        return Identity;

    // By way of the bisector, which stays precise for nearly opposite directions, where 1 + cosine does not.
    const Vector3 bisector = from + to;
    if (bisector.Magnitude() > VectorTolerance)
        return Quaternion(Vector4(Vector3::Cross(from, bisector), bisector.SqrMagnitude() / 2)).Normalized();

    // Any axis square to them serves; the one nearest to up keeps things upright.
    constexpr float SteepSine = 0.99f;
    return AngleAxis(180, Vector3::ProjectOnPlane(std::abs(from.y) < SteepSine ? Vector3::Up : Vector3::Right, from));
}

Quaternion Quaternion::LerpUnclamped(Quaternion from, Quaternion to, float t) {
    return Quaternion(Vector4::LerpUnclamped(from.ToVector4(), NearerForm(to, from), t)).Normalized();
}

Quaternion Quaternion::SlerpUnclamped(Quaternion from, Quaternion to, float t) {
    from = from.Normalized();
    float angle = 0;
    Vector3 axis;
    (from.Inverse() * Quaternion(NearerForm(to, from))).ToAngleAxis(angle, axis);
    return from * AboutUnitAxis(angle * t, axis);
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxAngle) {
    const float angle = Angle(from, to);
    return angle == 0 || angle <= maxAngle ? to : SlerpUnclamped(from, to, maxAngle / angle);
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    return Approximately(a, b) ? 0 : 2 * std::acos(std::abs(Dot(a, b))) * Math::Rad2Deg;
}

bool Quaternion::Approximately(Quaternion a, Quaternion b) {
    constexpr float SameRotationDot = 0.999999f;
    return std::abs(Dot(a, b)) > SameRotationDot;
}

} // namespace Zendra
