#include "race/racer/racer.h"
#include "vehicle/layers.h"
#include "vehicle/levels/level_object.h"

namespace Karvo::Vehicle::Code {
namespace {

/// Sends an event to the racer that enters it.
class RacerEventTrigger final : public Levels::LevelObject {
public:
    RacerEvents racerEvent = RacerEvents::Alive;
    /// It goes with the first collider that enters, a racer's or not.
    bool once = false;

    void OnTriggerEnter(const Ref<Collider>& other) override {
        if (const auto racer = other->GetComponentInParent<Track::Racer>())
            racer->SendRacerEvent(racerEvent);
        if (once)
            Destroy(GetGameObject());
    }

private:
    void Awake() override {
        GetGameObject()->SetLayer(Layers::TRIGGER);
        MakeTriggerIfPresent<Collider>();
    }
};

const auto registered = Class<RacerEventTrigger>("Karvo.Vehicle.Code.RacerEventTrigger")
                            .Field("racerEvent", &RacerEventTrigger::racerEvent)
                            .Field("once", &RacerEventTrigger::once);

} // namespace
} // namespace Karvo::Vehicle::Code
