#pragma once

#include "foundation/prelude.h"

/// Angles are in degrees.
namespace Quarnel::MathUtils {

/// Too short to have a direction.
bool IsZero(Vector3 v);

/// The identity for a zero direction.
Quaternion DirectionToRotation(Vector3 direction, Vector3 up = Vector3::Up);
Vector3 DirectionToAngles(Vector3 direction, Vector3 up = Vector3::Up);
Quaternion GetRotationFromAngle(float angle, Vector3 axis = Vector3::Right);
/// Turns by at most `angle`.
Quaternion ConstantSlerp(Quaternion from, Quaternion to, float angle);
float GetAngleFromRotation(Quaternion rotation, Vector3 up);

/// Negative when the turn from `a` to `b` goes against `n`.
float Angle(Vector3 a, Vector3 b, Vector3 n);
float GetAngleBetween(Vector3 from, Vector3 to, Vector3 normal);
/// The tilt of `targetUp` from `up`; positive when `targetForward` points downward.
float GetAngle(Vector3 targetForward, Vector3 targetUp, Vector3 up = Vector3::Up);
/// Into (-180, 180].
float NormalizeAngle(float angle);
Vector3 NormalizeAngles(Vector3 angles);
float ClampAngle(float angle, float max);
/// Into [-min, max]: `min` is a magnitude.
float ClampAngle(float angle, float min, float max);
/// Each the shorter way round.
Vector3 LerpAngles(Vector3 from, Vector3 to, float time);

/// Not clamped.
float FreeLerp(float a, float b, float t);
Vector3 FreeLerp(Vector3 a, Vector3 b, float t);
float Lerp(float from, float to, float length);
/// As `Lerp`, with the lower end scaled by `smooth` in the step.
float SLerp(float from, float to, float length, float smooth);
/// The fraction of the component that has come furthest.
float InverseLerp(Vector3 from, Vector3 to, Vector3 now);
float InverseLerp(Color from, Color to, Color now);

inline constexpr float DefaultDelta = 0.001f;
bool Near(float a, float b, float delta);
/// By the sum of the components' absolute differences.
bool Near(Vector2 p, Vector2 q, float delta = DefaultDelta);
bool Near(Vector3 p, Vector3 q, float delta = DefaultDelta);
bool Near(Vector4 p, Vector4 q, float delta = DefaultDelta);
/// Each component by itself.
bool NearAxis(Vector3 p, Vector3 q, float delta);

int Truncate(float v);
/// `b` on a tie.
float AbsMin(float a, float b);
bool Even(int x);
bool IsFlag(int x, int flag);
int IndexToFlag(int index);
int SetFlag(int x, int flag, bool use);
/// A width of 0 is a RangeError.
int GetCol(int index, int width);
int GetRow(int index, int width);
int GetIndex(int col, int row, int width);
/// In [min, max), mixed from the clock and one draw. Equal bounds give `min`; reversed ones are a RangeError.
int RandomRange(int min, int max);

// `v` with one component replaced.
Vector3 X(Vector3 v, float value);
Vector3 Y(Vector3 v, float value);
Vector3 Z(Vector3 v, float value);
Vector2 XY(Vector3 v);
Vector2 YZ(Vector3 v);
Vector2 XZ(Vector3 v);
Vector3 Clamp(Vector3 v, Vector3 min, Vector3 max);
/// A zero component stays 0.
Vector2 InverseValues(Vector2 v);
Vector3 InverseValues(Vector3 v);

} // namespace Quarnel::MathUtils
