#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Angles are in degrees and times in seconds throughout.
namespace Zendra::Math {

inline constexpr float Pi = 3.14159265358979f;
inline constexpr float Deg2Rad = Pi / 180;
inline constexpr float Rad2Deg = 57.29578f;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
/// The smallest positive float.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

/// `min` when below it, else `max` when above it; unlike std::clamp, defined when min > max.
template <class T>
constexpr T Clamp(T value, T min, T max) {
    return value < min ? min : value > max ? max : value;
}
/// Lets the bounds of a float be written as whole numbers.
constexpr float Clamp(float value, float min, float max) {
    return Clamp<float>(value, min, max);
}
constexpr float Clamp01(float value) {
    return Clamp(value, 0, 1);
}

/// 1 for zero.
constexpr float Sign(float value) {
    return value >= 0 ? 1.0f : -1.0f;
}

constexpr float LerpUnclamped(float from, float to, float t) {
    return from + (to - from) * t;
}
constexpr float Lerp(float from, float to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}
/// In [0, 1]; 0 when the ends are equal.
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}
float SmoothStep(float from, float to, float t);
/// Never passes the target; a negative step moves away from it.
float MoveTowards(float current, float target, float maxDelta);
/// One step of a critically damped spring that never overshoots. `velocity` carries its state between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);

/// Wraps into [0, length]; 0 when the length is 0.
float Repeat(float value, float length);
/// Runs back and forth between 0 and `length`.
float PingPong(float value, float length);

/// The shorter turn from one angle to the other, in (-180, 180].
float DeltaAngle(float from, float to);
float LerpAngle(float from, float to, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);

/// Equal to within a millionth of the larger magnitude.
bool Approximately(float a, float b);

/// Halves go to the even neighbour.
template <class Real>
Real Round(Real value) {
    return std::nearbyint(value);
}

/// Drops the fraction. Values beyond the range give its nearer end, and NaN gives 0.
template <class Integer>
constexpr Integer ToInteger(double value) {
    using Limits = std::numeric_limits<Integer>;
    if (value >= static_cast<double>(Limits::max()))
        return Limits::max();
    if (value <= static_cast<double>(Limits::min()))
        return Limits::min();
    return value == value ? static_cast<Integer>(value) : 0;
}
constexpr int32_t ToInt32(double value) {
    return ToInteger<int32_t>(value);
}
constexpr int64_t ToInt64(double value) {
    return ToInteger<int64_t>(value);
}
inline int32_t RoundToInt(double value) {
    return ToInt32(Round(value));
}
inline int32_t FloorToInt(double value) {
    return ToInt32(std::floor(value));
}
inline int32_t CeilToInt(double value) {
    return ToInt32(std::ceil(value));
}

constexpr int32_t WrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(int64_t{a} + b);
}
constexpr int32_t WrappingMultiply(int32_t a, int32_t b) {
    return static_cast<int32_t>(int64_t{a} * b);
}

} // namespace Zendra::Math
