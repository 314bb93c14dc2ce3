#pragma once

#include "engine/core/quaternion.h"

// The game's one random sequence: the same on every platform for a seed, and unpredictable in a boot that sets none.
// Main thread only, and not for secrets.
namespace Zendra::Random {

void Seed(uint64_t seed);

/// `min` when the bounds are equal. With reversed bounds, `min` is still the included end.
int Range(int min, int maxExclusive);
/// Both ends are included.
float Range(float min, float max);
/// In [0, 1].
float Unit();

Vector2 InsideUnitCircle();
Vector3 InsideUnitSphere();
Vector3 OnUnitSphere();
Quaternion Rotation();

} // namespace Zendra::Random
