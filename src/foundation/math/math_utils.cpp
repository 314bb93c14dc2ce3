/*
 * Helpers for angles in degrees, rotations, interpolation, comparison with a tolerance, bit flags,
 * grid indices and vector components, most of them also registered for calls by name.
 * NormalizeAngle is the base for clamping angles, for interpolating them and for GetAngle. Where a
 * registration uses a lambda, it offers a call with fewer arguments. The functions keep no state,
 * and RandomRange alone depends on more than its arguments, namely the random generator and the
 * clock.
 */
#include "foundation/math/math_utils.h"

#include "foundation/overload.h"

namespace Quarnel::MathUtils {
namespace {

constexpr float RightAngle = 90;
constexpr float FullTurn = 360;

// Takes the two ends in either order, which SLerp needs when it runs downwards.
float ClampBetween(float value, float a, float b) {
    return Math::Clamp(value, std::min(a, b), std::max(a, b));
}

// The component that is furthest along decides: fractions of 0.2, 0.5, 0.1 and 0 give 0.5.
float FurthestFraction(Vector4 from, Vector4 to, Vector4 now) {
    return std::max({Math::InverseLerp(from.x, to.x, now.x), Math::InverseLerp(from.y, to.y, now.y),
                     Math::InverseLerp(from.z, to.z, now.z), Math::InverseLerp(from.w, to.w, now.w)});
}

/// Widened, so that dividing the lowest integer by -1 is defined.
int64_t CheckedWidth(int width) {
    if (width == 0)
        throw RangeError("A grid cannot have a width of 0.");
    return width;
}

// A zero stays zero instead of becoming infinite.
float Reciprocal(float value) {
    return value == 0 ? 0 : 1 / value;
}

const auto registered =
    StaticClass("Quarnel.MathUtils")
        .Method("DirectionToRotation", &DirectionToRotation)
        .Method(
            "DirectionToRotation", +[](Vector3 direction) { return DirectionToRotation(direction); })
        .Method("DirectionToAngles", &DirectionToAngles)
        .Method(
            "DirectionToAngles", +[](Vector3 direction) { return DirectionToAngles(direction); })
        .Method("GetRotationFromAngle", &GetRotationFromAngle)
        .Method(
            "GetRotationFromAngle", +[](float angle) { return GetRotationFromAngle(angle); })
        .Method("ConstantSlerp", &ConstantSlerp)
        .Method("GetAngleFromRotation", &GetAngleFromRotation)
        .Method("Angle", &Angle)
        .Method("GetAngleBetween", &GetAngleBetween)
        .Method("GetAngle", &GetAngle)
        .Method(
            "GetAngle", +[](Vector3 targetForward, Vector3 targetUp) { return GetAngle(targetForward, targetUp); })
        .Method("NormalizeAngle", &NormalizeAngle)
        .Method("NormalizeAngles", &NormalizeAngles)
        .Method("ClampAngle", Overload<float, float>::Of(&ClampAngle))
        .Method("ClampAngle", Overload<float, float, float>::Of(&ClampAngle))
        .Method("LerpAngles", &LerpAngles)
        .Method("FreeLerp", Overload<float, float, float>::Of(&FreeLerp))
        .Method("Lerp", &Lerp)
        .Method("SLerp", &SLerp)
        .Method("InverseLerp", Overload<Vector3, Vector3, Vector3>::Of(&InverseLerp))
        .Method("Near", Overload<float, float, float>::Of(&Near))
        .Method(
            "Near", +[](Vector3 p, Vector3 q) { return Near(p, q); })
        .Method("NearAxis", &NearAxis)
        .Method("Truncate", &Truncate)
        .Method("AbsMin", &AbsMin)
        .Method("Even", &Even)
        .Method("IsFlag", &IsFlag)
        .Method("IndexToFlag", &IndexToFlag)
        .Method("SetFlag", &SetFlag)
        .Method("GetCol", &GetCol)
        .Method("GetRow", &GetRow)
        .Method("GetIndex", &GetIndex)
        .Method("RandomRange", &RandomRange)
        .Method("X", &X)
        .Method("Y", &Y)
        .Method("Z", &Z)
        .Method("XY", &XY)
        .Method("YZ", &YZ)
        .Method("XZ", &XZ)
        .Method("Clamp", &Clamp)
        .Method("InverseValues", Overload<Vector3>::Of(&InverseValues));

} // namespace

bool IsZero(Vector3 v) {
    // A squared length, so vectors shorter than about 0.00001 count as zero.
    constexpr float MinSquaredLength = 9.9999994e-11f;
    return v.SqrMagnitude() < MinSquaredLength;
}

Quaternion DirectionToRotation(Vector3 direction, Vector3 up) {
    // A vector without length points nowhere, so it gives the identity, whatever `up` is.
    return IsZero(direction) ? Quaternion::Identity : Quaternion::LookRotation(direction, up);
}

Vector3 DirectionToAngles(Vector3 direction, Vector3 up) {
    return DirectionToRotation(direction, up).EulerAngles();
}

Quaternion GetRotationFromAngle(float angle, Vector3 axis) {
    return Quaternion::AngleAxis(angle, axis);
}

// Turns by an angle instead of a fraction: with 90 degrees between the two and an angle of 30, the
// fraction is one third. Equal rotations are handled first, because they would divide by zero.
Quaternion ConstantSlerp(Quaternion from, Quaternion to, float angle) {
    const float between = Quaternion::Angle(from, to);
    if (between == 0)
        return angle > 0 ? to : from;
    return Quaternion::Slerp(from, to, angle / between);
}

float GetAngleFromRotation(Quaternion rotation, Vector3 up) {
    return GetAngle(rotation * Vector3::Forward, rotation * Vector3::Up, up);
}

float Angle(Vector3 a, Vector3 b, Vector3 n) {
    return Vector3::SignedAngle(a, b, n);
}

float GetAngleBetween(Vector3 from, Vector3 to, Vector3 normal) {
    const float angle = Vector3::Angle(from, to);
    // The angle between two vectors has no sign, so the cross product supplies it: if that points
    // away from `normal`, the result is negative.
    return Vector3::Angle(normal, Vector3::Cross(from, to)) > RightAngle ? -angle : angle;
}

float GetAngle(Vector3 targetForward, Vector3 targetUp, Vector3 up) {
    const float tilt = Vector3::Angle(targetUp, up);
    // The tilt has no sign either; the forward direction decides. With a tilt of 30, a forward
    // that points below the horizon gives 30, and any other gives 360 - 30 = 330, which normalizes
    // to -30.
    return NormalizeAngle(Vector3::Angle(targetForward, up) > RightAngle ? tilt : FullTurn - tilt);
}

float NormalizeAngle(float angle) {
    return Math::DeltaAngle(0, angle);
}

Vector3 NormalizeAngles(Vector3 angles) {
    return {NormalizeAngle(angles.x), NormalizeAngle(angles.y), NormalizeAngle(angles.z)};
}

float ClampAngle(float angle, float max) {
    return ClampAngle(angle, max, max);
}

float ClampAngle(float angle, float min, float max) {
    // `min` is a magnitude and is negated here. With a `min` of 30 and a `max` of 60, an angle of
    // 350 counts as -10 and is kept, while 300 counts as -60 and becomes -30.
    return Math::Clamp(NormalizeAngle(angle), -min, max);
}

Vector3 LerpAngles(Vector3 from, Vector3 to, float time) {
    // Normalizing the difference takes the short way round: from 350 to 10 it turns -340 into 20,
    // so halfway is 360 and not 180. The sum itself is not normalized.
    return from + NormalizeAngles(to - from) * Math::Clamp01(time);
}

float FreeLerp(float a, float b, float t) {
    return Math::LerpUnclamped(a, b, t);
}

Vector3 FreeLerp(Vector3 a, Vector3 b, float t) {
    return Vector3::LerpUnclamped(a, b, t);
}

float Lerp(float from, float to, float length) {
    return SLerp(from, to, length, 1);
}

// A `smooth` of 1 is linear. Other values scale the smaller end within the step: from 10 to 20
// with 0.5 the step is 20 - 5 = 15, so a `length` of 0.5 gives 17.5. Such a step can overshoot,
// hence the clamp.
float SLerp(float from, float to, float length, float smooth) {
    if (from == to)
        return to;
    const float step = from < to ? to - from * smooth : to * smooth - from;
    return ClampBetween(from + step * length, from, to);
}

float InverseLerp(Vector3 from, Vector3 to, Vector3 now) {
    return FurthestFraction(Vector4(from), Vector4(to), Vector4(now));
}

float InverseLerp(Color from, Color to, Color now) {
    return FurthestFraction(from.ToVector4(), to.ToVector4(), now.ToVector4());
}

bool Near(float a, float b, float delta) {
    return std::abs(a - b) <= delta;
}

bool Near(Vector2 p, Vector2 q, float delta) {
    return Near(Vector4(p), Vector4(q), delta);
}

bool Near(Vector3 p, Vector3 q, float delta) {
    return Near(Vector4(p), Vector4(q), delta);
}

// Sums the differences of all components, so this is not the straight distance. The limit itself
// still counts as near.
bool Near(Vector4 p, Vector4 q, float delta) {
    const Vector4 d = p - q;
    return std::abs(d.x) + std::abs(d.y) + std::abs(d.z) + std::abs(d.w) <= delta;
}

// Each axis has the whole `delta` to itself. Differences of 0.5 on all three axes pass with a
// `delta` of 0.5, whereas Near would compare their sum of 1.5.
bool NearAxis(Vector3 p, Vector3 q, float delta) {
    return Near(p.x, q.x, delta) && Near(p.y, q.y, delta) && Near(p.z, q.z, delta);
}

int Truncate(float v) {
    return Math::ToInt32(v);
}

// Returns the value with its sign, so -2 and 3 give -2. On a tie `b` is returned.
float AbsMin(float a, float b) {
    return std::abs(a) < std::abs(b) ? a : b;
}

bool Even(int x) {
    return x % 2 == 0;
}

// One shared bit is enough when `flag` holds several.
bool IsFlag(int x, int flag) {
    return (x & flag) != 0;
}

int IndexToFlag(int index) {
    // Rotating is defined for any index, where a shift by 32 or more is not: 32 gives 1 again.
    // Index 31 gives the sign bit, a negative number.
    return static_cast<int>(std::rotl(1U, index));
}

int SetFlag(int x, int flag, bool use) {
    return use ? x | flag : x & ~flag;
}

// Index 7 in a width of 3 is column 1 of row 2, and GetIndex turns that back into 7. A negative
// index gives a column of zero or below, since the remainder takes its sign.
int GetCol(int index, int width) {
    return static_cast<int>(index % CheckedWidth(width));
}

int GetRow(int index, int width) {
    return static_cast<int>(index / CheckedWidth(width));
}

int GetIndex(int col, int row, int width) {
    return Math::WrappingAdd(col, Math::WrappingMultiply(row, width));
}

int RandomRange(int min, int max) {
    constexpr int MinDivisor = 10;
    constexpr int ClockScale = 1000;
    if (max < min)
        throw RangeError("The upper bound lies below the lower one.");
    const int divisor = Random::Range(MinDivisor, ClockScale);
    const float seconds = Time::DeltaTime() + std::sqrt(static_cast<float>(Time::UnscaledNow()));
    const int64_t mixed = min + int64_t{Truncate(seconds)} * ClockScale % divisor;
    // Widened, because the distance between two ints may not fit an int.
    const int64_t span = int64_t{max} - min;
    // The doubled remainder lifts a negative value into the range: with bounds of -5 and 5, a
    // `mixed` of -3 becomes 7 and the result is 2. `max` is returned only when it equals `min`.
    return span == 0 ? min : static_cast<int>(min + (mixed % span + span) % span);
}

// Returns a changed copy; the caller's vector stays as it is.
Vector3 X(Vector3 v, float value) {
    return {value, v.y, v.z};
}

Vector3 Y(Vector3 v, float value) {
    return {v.x, value, v.z};
}

Vector3 Z(Vector3 v, float value) {
    return {v.x, v.y, value};
}

Vector2 XY(Vector3 v) {
    return {v.x, v.y};
}

Vector2 YZ(Vector3 v) {
    return {v.y, v.z};
}

Vector2 XZ(Vector3 v) {
    return {v.x, v.z};
}

Vector3 Clamp(Vector3 v, Vector3 min, Vector3 max) {
    return {Math::Clamp(v.x, min.x, max.x), Math::Clamp(v.y, min.y, max.y), Math::Clamp(v.z, min.z, max.z)};
}

Vector2 InverseValues(Vector2 v) {
    return {Reciprocal(v.x), Reciprocal(v.y)};
}

Vector3 InverseValues(Vector3 v) {
    return {Reciprocal(v.x), Reciprocal(v.y), Reciprocal(v.z)};
}

} // namespace Quarnel::MathUtils
