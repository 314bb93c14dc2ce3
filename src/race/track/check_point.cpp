/*
 * Switches a checkpoint between passive and active, tells listeners and plays the lamp's spin.
 * Entering the trigger only raises OnTrigger; the state changes when someone calls SetState, which
 * fires the callbacks and then starts the visual. The visual runs its spin as a coroutine, and a
 * new call replaces the one in progress.
 */
#include "race/track/check_point.h"

#include "engine/physics/collider.h"
#include "race/track/track.h"

namespace Karvo::Track {
namespace {

constexpr float spinSeconds = 1;
// Two whole turns, so the head ends where it began and the reset to zero does not show.
constexpr float spinDegrees = 720;

const Registration registrations[] = {
    Enum<TrackCheckPoint::State>("Karvo.Track.TrackCheckPoint.State", {{"Passive", TrackCheckPoint::State::Passive},
                                                                       {"Active", TrackCheckPoint::State::Active}}),
    Class<CheckpointVisual>("Karvo.Track.CheckpointVisual")
        .Field("On", &CheckpointVisual::On)
        .Field("Off", &CheckpointVisual::Off)
        .Field("lamp", &CheckpointVisual::lamp)
        .Field("light", &CheckpointVisual::light)
        .Field("head", &CheckpointVisual::head)
        .Method("SetLight", &CheckpointVisual::SetLight),
};

} // namespace

void CheckpointVisual::SetLight(bool on) {
    // Drops a spin in progress, so the last call wins: a spin toward off that is cut short by
    // SetLight(true) never reaches its Show(false).
    StopAllCoroutines();
    StartCoroutine(Spin(on));
}

void CheckpointVisual::Show(bool on) const {
    lamp->SetSharedMaterial(on ? On : Off);
    light->SetEnabled(on);
}

Routine CheckpointVisual::Spin(bool on) {
    if (on)
        Show(true);
    for (float seconds = 0; seconds < spinSeconds;) {
        co_await WaitForFixedUpdate();
        seconds += Time::FixedDeltaTime();
        // With a fixed step of 0.02 seconds, 25 steps give 0.5 and an angle of 360. The clamp
        // holds the last step at 720 when it passes the full second.
        head->SetLocalEulerAngles({0, spinDegrees * Math::Clamp01(seconds / spinSeconds), 0});
    }
    head->SetLocalEulerAngles({});
    if (!on)
        Show(false);
}

const Registration TrackCheckPoint::registered = Class<TrackCheckPoint>("Karvo.Track.TrackCheckPoint")
                                                     .Field("_visual", &TrackCheckPoint::_visual)
                                                     .State("_state", &TrackCheckPoint::_state)
                                                     .State("OnChangedState", &TrackCheckPoint::OnChangedState)
                                                     .State("_track", &TrackCheckPoint::_track)
                                                     .State("_railItem", &TrackCheckPoint::_railItem)
                                                     .State("reset", &TrackCheckPoint::reset)
                                                     .State("achieved", &TrackCheckPoint::achieved)
                                                     .State("OnTrigger", &TrackCheckPoint::OnTrigger)
                                                     .Property("IsReady", &TrackCheckPoint::IsReady)
                                                     .Property("distance", &TrackCheckPoint::Distance)
                                                     .Method("GetState", &TrackCheckPoint::GetState)
                                                     .Method("SetState", &TrackCheckPoint::SetState)
                                                     .Method("SetTrack", &TrackCheckPoint::SetTrack)
                                                     .Method("SetTrackRailItem", &TrackCheckPoint::SetTrackRailItem)
                                                     .Method("Clear", &TrackCheckPoint::Clear);

void TrackCheckPoint::SetState(State state) {
    // The new state is stored before the callbacks run, so listeners that ask GetState see it.
    // Setting the same state again does nothing.
    if (std::exchange(_state, state) == state)
        return;
    const bool isActive = state == State::Active;
    OnChangedState();
    (isActive ? achieved : reset)();
    if (_visual)
        _visual->SetLight(isActive);
}

float TrackCheckPoint::Distance() const {
    return _railItem ? _railItem->distance : 0;
}

void TrackCheckPoint::OnTriggerEnter(const Ref<Collider>& other) {
    // A missing track counts as not paused. Until the state is set to Active, each new entry
    // raises OnTrigger again.
    if (!IsReady() && !(_track && _track->IsPause))
        OnTrigger(this, other->GetGameObject());
}

} // namespace Karvo::Track
