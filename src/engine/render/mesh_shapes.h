#pragma once

#include "engine/render/mesh.h"

namespace Zendra {

class Spline;

MeshData BuildPrimitive(Primitive primitive);

/// Carries a profile along a spline, in the spline's space. The profile's X points to the right of the curve and its Y
/// up; drawn from left to right it faces up. Texture coordinates are distances along the profile and along the curve.
/// With `keepUpright` the profile neither rolls nor pitches.
MeshData SweepProfile(const Spline& spline, std::span<const Vector2> profile, bool keepUpright);

} // namespace Zendra
