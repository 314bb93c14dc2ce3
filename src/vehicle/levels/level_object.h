#pragma once

#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "foundation/prelude.h"

namespace Karvo::Levels {

/// A component of a track scene that reacts to contacts.
class LevelObject : public Scriptlet, public IContactListener {
protected:
    /// Makes the collider of that kind on its object, which must be there, a trigger.
    template <class Shape = BoxCollider>
    void MakeTrigger() const {
        GetComponent<Shape>()->SetTrigger(true);
    }

    template <class Shape>
    void MakeTriggerIfPresent() const {
        if (GetComponent<Shape>())
            MakeTrigger<Shape>();
    }

    /// Plays a copy of `source`, if there is one, once at its object's pose. The copy then destroys itself.
    void PlayEffect(const Ref<ParticleSystem>& source, float scale) const;
};

} // namespace Karvo::Levels
