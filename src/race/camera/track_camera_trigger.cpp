/*
 * Switches a camera and the game's speed as a racer enters and leaves a box. Entry starts one
 * easing coroutine and exit starts another, and each first stops what could still be changing the
 * global time scale. A flag marks the span in which this trigger is responsible for that scale, so
 * that destroying it midway returns the game to normal speed.
 */
#include "race/camera/track_camera_trigger.h"

#include "engine/physics/collider.h"
#include "race/camera/camera_markers.h"
#include "race/racer/racer.h"
#include "vehicle/layers.h"

namespace Karvo::Track::Code {
namespace {

constexpr float normalStepSeconds = 0.02f;
constexpr float easingOutRate = 1;
// Easing out runs under this name, so that a new entry can stop it.
constexpr const char* easingOut = "C_Back";

/// The step shrinks with the time scale, so that slow motion is as smooth as normal speed.
void SetGameSpeed(float scale) {
    Time::SetTimeScale(scale);
    // At half speed the step is 0.01 game seconds, which still makes 50 physics steps in a real
    // second.
    Time::SetFixedDeltaTime(scale * normalStepSeconds);
}

} // namespace

const Registration TrackCameraTrigger::registered =
    Class<TrackCameraTrigger>("Karvo.Track.Code.TrackCameraTrigger")
        .Field("camera", &TrackCameraTrigger::camera)
        .Field("updatePosition", &TrackCameraTrigger::updatePosition)
        .Field("timeScale", &TrackCameraTrigger::timeScale)
        .Field("timeScalingSpeed", &TrackCameraTrigger::timeScalingSpeed)
        .State("_triggerIsEntered", &TrackCameraTrigger::_triggerIsEntered);

void TrackCameraTrigger::Awake() {
    GetGameObject()->SetLayer(Layers::TRIGGER);
    if (const auto box = GetComponent<BoxCollider>())
        box->SetTrigger(true);
    camera->GetGameObject()->SetActive(false);
}

void TrackCameraTrigger::OnDestroy() {
    // The easing coroutines end with this object, so nothing else would bring the speed back. A
    // trigger that does not hold the scale leaves it alone.
    if (_holdsTimeScale)
        SetGameSpeed(1);
}

void TrackCameraTrigger::OnTriggerEnter(const Ref<Collider>& other) {
    if (!other->GetComponentInParent<Racer>())
        return;
    StopCoroutine(easingOut);
    _triggerIsEntered = true;
    _holdsTimeScale = true;
    // The position is copied before the camera is switched on, so that it starts from the current
    // view.
    if (updatePosition)
        camera->GetTransform()->SetPosition(TrackCameraComponent::instance()->camera()->GetTransform()->Position());
    camera->GetGameObject()->SetActive(true);
    StartCoroutine(C_Dump(timeScale, timeScalingSpeed));
}

void TrackCameraTrigger::OnTriggerStay(const Ref<Collider>& /*other*/) {
    // A teleport of the race camera may have switched it off.
    if (_triggerIsEntered)
        camera->GetGameObject()->SetActive(true);
}

void TrackCameraTrigger::OnTriggerExit(const Ref<Collider>& other) {
    Log::Info(Format("TrackCameraTrigger exit: _triggerIsEntered = {0}, collider = {1}", _triggerIsEntered, other),
              other);
    if (!other->GetComponentInParent<Racer>(true))
        return;
    _triggerIsEntered = false;
    _holdsTimeScale = true;
    camera->GetGameObject()->SetActive(false);
    // This also stops an unfinished easing in. The easing out then starts from whatever scale had
    // been reached.
    StopAllCoroutines();
    StartCoroutine(C_Back(easingOutRate), easingOut);
}

Routine TrackCameraTrigger::C_Dump(float target, float rate) {
    // The step divided by the scale stays at 0.02 seconds, so a rate of 2 adds 0.04 each time and
    // finishes in 25 steps, or half a second. The scale must stay above zero for that division.
    const float start = Time::TimeScale();
    // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter): rounding moves the end by one step at most
    for (float progress = 0; progress < 1; progress += Time::FixedDeltaTime() / Time::TimeScale() * rate) {
        SetGameSpeed(Math::SmoothStep(start, target, progress));
        co_await WaitForFixedUpdate();
    }
}

Routine TrackCameraTrigger::C_Back(float rate) {
    co_await C_Dump(1, rate);
    // C_Dump stops just short of its target, so the exact value is set here before the hold is
    // released.
    SetGameSpeed(1);
    _holdsTimeScale = false;
}

} // namespace Karvo::Track::Code
