/*
 * Holds the parts of the vector types that need an axis table, text formatting or a test for short
 * input. Four templates carry the arithmetic that is the same for any number of axes, and members
 * of the types forward to them. Vector2 lifts its damping, angles and reflection into Vector3 with
 * Z at 0, so a change to those Vector3 methods changes both types. Nothing here remembers a call:
 * the only state that SmoothDamp carries is the velocity its caller owns.
 */
#include "engine/core/vector.h"

#include "engine/core/errors.h"
#include "engine/core/quaternion.h"

#include <fmt/format.h>

#include <algorithm>

namespace Zendra {
namespace {

// The position in the table is the axis number, so 0 is x and 1 is y. Another order would compile
// and quietly change what the index operators return.
constexpr float Vector2::* Axes2[] = {&Vector2::x, &Vector2::y};
constexpr float Vector3::* Axes3[] = {&Vector3::x, &Vector3::y, &Vector3::z};
constexpr float Vector4::* Axes4[] = {&Vector4::x, &Vector4::y, &Vector4::z, &Vector4::w};

// A length of 5 turns (3, 4) into (0.6, 0.8). Short input gives exactly `Zero`, which lets Slerp
// test the result with `==`.
template <class Vector>
Vector DirectionOf(Vector v) {
    const float length = v.Magnitude();
    return length > VectorTolerance ? v / length : Vector::Zero;
}

// Within reach it returns `target` itself, free of rounding. From (0, 0) to (3, 4) by 2, the
// distance is 5 and the result is (0.6, 0.8) * 2 = (1.2, 1.6).
template <class Vector>
Vector StepTowards(Vector current, Vector target, float maxDistance) {
    const float distance = Vector::Distance(current, target);
    // The test for 0 matters when `maxDistance` is negative: the second test then fails, and equal
    // points would divide 0 by 0.
    return distance == 0 || distance <= maxDistance ? target : current + (target - current) / distance * maxDistance;
}

// `onto` needs no unit length, because the division by its squared length cancels it. For (3, 4)
// onto (2, 0), the dot product is 6 and the result is (12, 0) / 4 = (3, 0).
template <class Vector>
Vector PartAlong(Vector v, Vector onto) {
    const float sqrLength = onto.SqrMagnitude();
    return sqrLength < Math::Epsilon ? Vector::Zero : onto * Vector::Dot(v, onto) / sqrLength;
}

// Both sides are squared, which spares a square root.
template <class Vector>
bool Coincide(Vector a, Vector b) {
    return (a - b).SqrMagnitude() < VectorTolerance * VectorTolerance;
}

} // namespace

float& Vector2::operator[](int axis) {
    return this->*At(Axes2, axis);
}

float Vector2::operator[](int axis) const {
    return this->*At(Axes2, axis);
}

Vector2 Vector2::Normalized() const {
    return DirectionOf(*this);
}

std::string Vector2::ToString() const {
    return fmt::format("({:.2f}, {:.2f})", x, y);
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
    return StepTowards(current, target, maxDistance);
}

// Z is 0 in the position, the target and the velocity, so it stays 0 and nothing is lost on the
// way back.
Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float deltaTime,
                            float maxSpeed) {
    Vector3 inSpace(velocity);
    const Vector3 next =
        Vector3::SmoothDamp(Vector3(current), Vector3(target), inSpace, smoothTime, deltaTime, maxSpeed);
    velocity = Vector2(inSpace);
    return Vector2(next);
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    return Vector3::Angle(Vector3(from), Vector3(to));
}

// From (1, 0) to (0, 1) the cross product is 1, which makes the angle +90.
float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    return Angle(from, to) * Math::Sign(Cross(from, to));
}

Vector2 Vector2::Project(Vector2 v, Vector2 onto) {
    return PartAlong(v, onto);
}

Vector2 Vector2::Reflect(Vector2 v, Vector2 unitNormal) {
    return Vector2(Vector3::Reflect(Vector3(v), Vector3(unitNormal)));
}

// Clamping is a step from the origin towards `v`: a vector within the limit comes back unchanged,
// a longer one stops at `maxLength`.
Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    return StepTowards(Zero, v, maxLength);
}

Vector2 Vector2::Min(Vector2 a, Vector2 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y)};
}

Vector2 Vector2::Max(Vector2 a, Vector2 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool Vector2::Approximately(Vector2 a, Vector2 b) {
    return Coincide(a, b);
}

float& Vector3::operator[](int axis) {
    return this->*At(Axes3, axis);
}

float Vector3::operator[](int axis) const {
    return this->*At(Axes3, axis);
}

Vector3 Vector3::Normalized() const {
    return DirectionOf(*this);
}

std::string Vector3::ToString() const {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", x, y, z);
}

// Direction and length are blended apart. Halfway from (2, 0, 0) to (0, 4, 0) the direction has
// turned by 45 degrees and the length is 3, about (2.12, 2.12, 0).
Vector3 Vector3::Slerp(Vector3 from, Vector3 to, float t) {
    const Vector3 direction = from.Normalized();
    // Without a direction at both ends there is no rotation to build, so the blend is a straight
    // line.
    if (direction == Zero || to.Normalized() == Zero)
        return Lerp(from, to, t);
    const Quaternion turn = Quaternion::Slerp(Quaternion::Identity, Quaternion::FromToRotation(from, to), t);
    return turn * direction * Math::Lerp(from.Magnitude(), to.Magnitude(), t);
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    return StepTowards(current, target, maxDistance);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                            float maxSpeed) {
    constexpr float MinSmoothSeconds = 1e-4f;
    // With no time passed, `velocity` stays as it was too.
    if (deltaTime <= 0)
        return current;

    // The floor keeps the division below finite for a smooth time of zero or less.
    smoothTime = std::max(smoothTime, MinSmoothSeconds);
    const float frequency = 2 / smoothTime;
    const float decay = std::exp(-frequency * deltaTime);
    // The speed limit works by shortening the distance the spring sees. With an infinite
    // `maxSpeed` the offset stays whole.
    const Vector3 offset = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const Vector3 drift = (velocity + offset * frequency) * deltaTime;
    // `current - offset` is the point the spring pulls to. From 0 to 10 at rest, with a smooth
    // time of 1 and a step of 0.5, the offset and the drift are both -10 and the decay is about
    // 0.37, so `next` is about 2.64.
    const Vector3 next = current - offset + (offset + drift) * decay;
    // Positive when `next` lies beyond the target as seen from `current`. Stopping there also
    // drops the velocity, which would otherwise carry the next call past it.
    if (Dot(target - current, next - target) > 0) {
        velocity = Zero;
        return target;
    }
    velocity = (velocity - drift * frequency) * decay;
    return next;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    constexpr float MinLengthProduct = 1e-15f;
    const float lengths = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    // Rounding can push the quotient just past 1 for parallel vectors, and `acos` would then
    // return NaN.
    return lengths < MinLengthProduct ? 0 : std::acos(Math::Clamp(Dot(from, to) / lengths, -1, 1)) * Math::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    return Angle(from, to) * Math::Sign(Dot(Cross(from, to), axis));
}

Vector3 Vector3::Project(Vector3 v, Vector3 onto) {
    return PartAlong(v, onto);
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    return StepTowards(Zero, v, maxLength);
}

Vector3 Vector3::Min(Vector3 a, Vector3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vector3 Vector3::Max(Vector3 a, Vector3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

bool Vector3::Approximately(Vector3 a, Vector3 b) {
    return Coincide(a, b);
}

float& Vector4::operator[](int axis) {
    return this->*At(Axes4, axis);
}

float Vector4::operator[](int axis) const {
    return this->*At(Axes4, axis);
}

Vector4 Vector4::Normalized() const {
    return DirectionOf(*this);
}

std::string Vector4::ToString() const {
    return fmt::format("({:.2f}, {:.2f}, {:.2f}, {:.2f})", x, y, z, w);
}

Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistance) {
    return StepTowards(current, target, maxDistance);
}

Vector4 Vector4::Project(Vector4 v, Vector4 onto) {
    return PartAlong(v, onto);
}

// X, Y and Z go through Vector3, which drops W, so W is compared apart.
Vector4 Vector4::Min(Vector4 a, Vector4 b) {
    return Vector4(Vector3::Min(Vector3(a), Vector3(b)), std::min(a.w, b.w));
}

Vector4 Vector4::Max(Vector4 a, Vector4 b) {
    return Vector4(Vector3::Max(Vector3(a), Vector3(b)), std::max(a.w, b.w));
}

bool Vector4::Approximately(Vector4 a, Vector4 b) {
    return Coincide(a, b);
}

} // namespace Zendra
