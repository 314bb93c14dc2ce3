#pragma once

#include "engine/core/ref.h"
#include "engine/core/vector.h"

#include <vector>

namespace Zendra {

class Collider;
class Rigidbody;

struct ContactPoint {
    Vector3 point;
    /// Points away from the other collider.
    Vector3 normal;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

/// Two colliders that touched during a step, as one of them sees it.
struct Collision {
    /// The other one; on an exit it may be destroyed.
    Ref<Collider> collider;
    /// The other body, if there is one.
    Ref<Rigidbody> rigidbody;
    /// The other body's velocity less this one's, before the contact acted.
    Vector3 relativeVelocity;
    /// Empty on an exit, and only then.
    std::vector<ContactPoint> contacts;
};

/// For a component that hears of contacts: those of the colliders on its object and, beside a body, those of all the
/// body's colliders. Enabled components are called after each step, once for each pair of colliders, exits first; they
/// may destroy anything. A collision needs a body that physics moves, a trigger any body on either side.
class IContactListener {
public:
    virtual ~IContactListener() = default;

    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    /// In each later step, unless the bodies sleep.
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    // Both sides hear of a trigger. `other` is alive: a collider that is destroyed inside makes no exit.
    virtual void OnTriggerEnter(const Ref<Collider>& /*other*/) {}
    virtual void OnTriggerStay(const Ref<Collider>& /*other*/) {}
    virtual void OnTriggerExit(const Ref<Collider>& /*other*/) {}
};

} // namespace Zendra
