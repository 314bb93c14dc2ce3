#pragma once

#include "engine/physics/collider.h"
#include "foundation/prelude.h"

namespace Karvo::Vehicle {

/// Detects crashes, on the rider's body.
class CharacterCollider final : public Scriptlet, public IContactListener {
public:
    /// Raised for each deadly contact point in each step.
    Callback<> died;

    /// Disables its collider until `Alive`.
    void Kill();
    void Alive();
    void WasKilled() { died(); }

    /// Signed, in degrees.
    float AngleBetweenVector2(Vector2 a, Vector2 b) const { return Vector2::SignedAngle(a, b); }

private:
    static const Registration registered;

    void OnCollisionEnter(const Collision& collision) override { Examine(collision); }
    void OnCollisionStay(const Collision& collision) override { Examine(collision); }

    void Examine(const Collision& collision);
    const Ref<Collider>& GetCollider();

    /// The deadly layers.
    LayerMask _mask;
    Ref<Collider> _collider;
    /// Contacts below it are harmless.
    Ref<Transform> _pointInColliderForIgnoreCollision;
};

} // namespace Karvo::Vehicle
