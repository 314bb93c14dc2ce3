/*
 * Raises died for contacts with a deadly layer that lie on or above the local ground plane of a
 * reference transform. Entering and staying contacts take the same path through Examine.
 */
#include "vehicle/driving/character_collider.h"

namespace Karvo::Vehicle {

const Registration CharacterCollider::registered =
    Class<CharacterCollider>("Karvo.Vehicle.CharacterCollider")
        .Field("_mask", &CharacterCollider::_mask)
        .State("_collider", &CharacterCollider::_collider)
        .Field("_pointInColliderForIgnoreCollision", &CharacterCollider::_pointInColliderForIgnoreCollision)
        .State("died", &CharacterCollider::died)
        .Method("Kill", &CharacterCollider::Kill)
        .Method("Alive", &CharacterCollider::Alive)
        .Method("WasKilled", &CharacterCollider::WasKilled)
        .Method("AngleBetweenVector2", &CharacterCollider::AngleBetweenVector2);

void CharacterCollider::Kill() {
    GetCollider()->SetEnabled(false);
}

void CharacterCollider::Alive() {
    GetCollider()->SetEnabled(true);
}

// The first contact's layer decides for the whole collision, and an empty list must return before
// front() is read.
void CharacterCollider::Examine(const Collision& collision) {
    if (collision.contacts.empty() ||
        !_mask.Contains(collision.contacts.front().otherCollider->GetGameObject()->Layer()))
        return;
    for (const ContactPoint& contact : collision.contacts) {
        // Height is measured in the reference's own space, so the limit turns with it. A point at
        // exactly 0 counts.
        if (_pointInColliderForIgnoreCollision->InverseTransformPoint(contact.point).y >= 0)
            died();
    }
}

const Ref<Collider>& CharacterCollider::GetCollider() {
    if (!_collider)
        _collider = GetComponent<Collider>();
    return _collider;
}

} // namespace Karvo::Vehicle
