#pragma once

#include "engine/core/vector.h"

#include <algorithm>

// What game code and content hand to physics is brought into ranges in which the solver's products stay finite.
namespace Zendra {

inline constexpr float MaxPhysicsMetres = 1e6f;
/// Metres or radians a second.
inline constexpr float MaxPhysicsSpeed = 1e4f;
/// For masses, inertias, forces and springs.
inline constexpr float MaxPhysicsStrength = 1e9f;

/// Within [-limit, limit]; NaN gives 0.
inline float Bounded(float value, float limit) {
    return std::isnan(value) ? 0 : std::clamp(value, -limit, limit);
}

inline Vector3 Bounded(Vector3 value, float limit) {
    return {Bounded(value.x, limit), Bounded(value.y, limit), Bounded(value.z, limit)};
}

/// Within [0, limit]; NaN gives 0.
inline float BoundedAmount(float value, float limit = MaxPhysicsStrength) {
    return value > 0 ? std::min(value, limit) : 0;
}

} // namespace Zendra
