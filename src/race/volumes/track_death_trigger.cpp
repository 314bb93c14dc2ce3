/*
 * Turns a level object into a trigger volume that kills a racer on contact, without asking which
 * racer it is.
 */
#include "race/racer/racer.h"
#include "vehicle/layers.h"
#include "vehicle/levels/level_object.h"

namespace Karvo::Track {

/// Crashes the racer that enters it.
class TrackDeathTrigger final : public Levels::LevelObject {
    void Awake() override {
        MakeTriggerIfPresent<BoxCollider>();
        GetGameObject()->SetLayer(Layers::TRIGGER);
    }

    void OnTriggerEnter(const Ref<Collider>& other) override {
        // The collider may sit on a child of the racer, hence the search through its parents.
        // Objects that belong to no racer pass through unharmed.
        if (const Ref<Racer> racer = other->GetComponentInParent<Racer>())
            racer->Kill(true);
    }
};

namespace {

const auto registered = Class<TrackDeathTrigger>("Karvo.Track.TrackDeathTrigger");

} // namespace
} // namespace Karvo::Track
