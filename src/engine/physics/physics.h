#pragma once

#include "engine/core/geometry.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/scene/layer_mask.h"

namespace Zendra {

struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};

/// The one world of physics. Queries see transforms as they are now, and find triggers too.
namespace Physics {

inline constexpr Vector3 DefaultGravity = {0, -9.81f, 0};

Vector3 Gravity();
void SetGravity(Vector3 gravity);

bool LayersCollide(int first, int second);
void SetLayersCollide(int first, int second, bool collide);

/// The nearest hit. A solid shape is not hit from inside.
std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Math::Infinity,
                                  LayerMask layers = LayerMask::Everything());
/// Oldest first.
std::vector<Ref<Collider>> OverlapSphere(Vector3 center, float radius, LayerMask layers = LayerMask::Everything());

} // namespace Physics
} // namespace Zendra
