/*
 * Eases, steps and wraps single floats. The angle functions build on DeltaAngle, which like
 * PingPong builds on Repeat, so its handling of negative values carries through them. SmoothDamp
 * borrows the vector version.
 */
#include "engine/core/math.h"

#include "engine/core/vector.h"

#include <algorithm>

namespace Zendra::Math {

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    return LerpUnclamped(from, to, t * t * (3 - 2 * t));
}

float MoveTowards(float current, float target, float maxDelta) {
    return std::abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    // Runs along the x axis only, and hands the new velocity back for the next call.
    Vector3 alongX = {velocity, 0, 0};
    const Vector3 next = Vector3::SmoothDamp({current, 0, 0}, {target, 0, 0}, alongX, smoothTime, deltaTime, maxSpeed);
    velocity = alongX.x;
    return next.x;
}

float Repeat(float value, float length) {
    // Flooring wraps negatives upwards: -30 with length 360 gives 330. The clamp catches rounding
    // just outside the range.
    return length == 0 ? 0 : Clamp(value - std::floor(value / length) * length, 0, length);
}

float PingPong(float value, float length) {
    // With length 3, a value of 5 gives 3 - |5 - 3| = 1, on the way back.
    return length - std::abs(Repeat(value, 2 * length) - length);
}

float DeltaAngle(float from, float to) {
    const float turn = Repeat(to - from, 360);
    // From 10 to 350 is 340, so the turn is -20.
    return turn > 180 ? turn - 360 : turn;
}

float LerpAngle(float from, float to, float t) {
    return from + DeltaAngle(from, to) * Clamp01(t);
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float turn = DeltaAngle(current, target);
    return std::abs(turn) <= maxDelta ? target : current + Sign(turn) * maxDelta;
}

bool Approximately(float a, float b) {
    constexpr float RelativeTolerance = 1e-6f;
    // The first test covers two zeros and equal infinities, which the second would reject.
    return a == b || std::abs(a - b) < RelativeTolerance * std::max(std::abs(a), std::abs(b));
}

} // namespace Zendra::Math
