/*
 * Switches the vehicle's input between the player's sources and a braking source as the racer's
 * state changes. SetRacer puts a TrackRacerInput on the racer's object, and SetInitData subscribes
 * it to the racer's events. Each event leads to UpdateInput, which works out the routing afresh
 * from the racer's present state, so the order of events does not matter to it.
 */
#include "race/hud/track_racer_input.h"

#include "race/racer/racer.h"
#include "vehicle/assembly/vehicle.h"
#include "vehicle/input/vehicle_input_updater.h"

namespace Karvo::Track {
namespace {

// One list serves both subscribing and unsubscribing, so an event added here is also released in
// OnDestroy.
constexpr std::array RoutingEvents = {&Racer::playerFinished, &Racer::playerSpawned, &Racer::onSetToStart,
                                      &Racer::onRun, &Racer::playerCrashed};

PerBoot<Ref<TrackRacerInputSystem>> instance;

const Registration types[] = {
    Class<TrackRacerInput::StopInput>("Karvo.Track.TrackRacerInput.StopInput")
        .Property("sourceTag", &TrackRacerInput::StopInput::SourceTag)
        .Method("UpdateInput", &TrackRacerInput::StopInput::UpdateInput),
    Class<TrackRacerInputSystem>("Karvo.Track.TrackRacerInputSystem")
        .State("racerTest", &TrackRacerInputSystem::racerTest)
        .Property("instance", &TrackRacerInputSystem::Instance)
        .Method("SetRacer", &TrackRacerInputSystem::SetRacer),
};

} // namespace

const std::string& TrackRacerInput::StopInput::SourceTag() const {
    static const std::string tag = "StopInput";
    return tag;
}

// Full brake and full backward throttle with no forward throttle. Other fields of the data stay as
// they were.
void TrackRacerInput::StopInput::UpdateInput(const Ref<Vehicle::VehicleInputData>& inputData) {
    inputData->backwardThrotlle = 1;
    inputData->brake = 1;
    inputData->forwardThrottle = 0;
}

const Registration TrackRacerInput::registered =
    Class<TrackRacerInput>("Karvo.Track.TrackRacerInput")
        .State("_racer", &TrackRacerInput::_racer)
        .State("sourceTag", &TrackRacerInput::sourceTag)
        .State("_stopInput", &TrackRacerInput::_stopInput)
        .Method("SetInitData", &TrackRacerInput::SetInitData)
        .Method("UpdateInput", &TrackRacerInput::UpdateInput)
        .Method("OnPlayerStateChanged", &TrackRacerInput::OnPlayerStateChanged);

void TrackRacerInput::SetInitData(Ref<Racer> racer) {
    // UpdateInput below passes this tag on, so it is set first.
    sourceTag = "LocalPlayer";
    _racer = std::move(racer);
    for (const auto event : RoutingEvents)
        (*_racer).*event += {this, &TrackRacerInput::OnPlayerStateChanged};
    UpdateInput();
}

// Start can call this before a racer is set, and then nothing happens.
void TrackRacerInput::UpdateInput() {
    if (!_racer)
        return;
    const auto updater = GetGameObject()->GetOrAddComponent<Vehicle::VehicleInputUpdater>();
    // The body is looked up on each call, so one replaced since the last event is picked up.
    // Without a body the listener is cleared.
    const Ref<GameObject> body = _racer->GetVehicle()->DynamicObject();
    updater->listener = body ? body->GetComponentInChildren<Vehicle::IVehicleInputListener>() : nullptr;
    updater->SetEnabled(!_racer->crashed);
    // A crash switches the updater off and leaves its tag alone. Otherwise a running racer gets
    // "LocalPlayer", and one that waits or has stopped running gets "StopInput".
    if (!_racer->crashed)
        updater->sourceTag = _racer->IsRun() ? sourceTag : _stopInput->SourceTag();
}

// The braking source is offered only while this component is enabled; OnDisable withdraws the same
// object.
void TrackRacerInput::OnEnable() {
    Vehicle::VehicleInput::AddInputSource(_stopInput);
}

void TrackRacerInput::OnDisable() {
    Vehicle::VehicleInput::RemoveInputSource(_stopInput);
}

void TrackRacerInput::OnDestroy() {
    if (!_racer)
        return;
    for (const auto event : RoutingEvents)
        (*_racer).*event -= {this, &TrackRacerInput::OnPlayerStateChanged};
}

Ref<TrackRacerInputSystem> TrackRacerInputSystem::Instance() {
    return *instance;
}

void TrackRacerInputSystem::SetRacer(Ref<Racer> racer) {
    // The racer is passed on before the next line moves it away.
    racer->GetGameObject()->AddComponent<TrackRacerInput>()->SetInitData(racer);
    racerTest = std::move(racer);
}

void TrackRacerInputSystem::Awake() {
    TrackSystemBase::Awake();
    *instance = this;
}

} // namespace Karvo::Track
