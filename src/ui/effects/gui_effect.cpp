#include "ui/effects/gui_effect.h"

namespace Quarnel {
namespace {

constexpr const char* playRoutine = "C_Play";

const auto registeredPlayData = Class<GUIEffect::PlayData>("Quarnel.GUIEffect.PlayData")
                                    .Field("forward", &GUIEffect::PlayData::forward)
                                    .Field("time", &GUIEffect::PlayData::time);

} // namespace

const Registration GUIEffect::registered =
    Class<GUIEffect>("Quarnel.GUIEffect")
        .Field("curve", &GUIEffect::curve)
        .Field("_defaultTime", &GUIEffect::_defaultTime)
        .Field("_useGameTime", &GUIEffect::_useGameTime)
        .State("_initialized", &GUIEffect::_initialized)
        .State("_normalizedTime", &GUIEffect::_normalizedTime)
        .Property("defaultTime", &GUIEffect::DefaultTime)
        .Property("progress", &GUIEffect::Progress, &GUIEffect::SetNormalizedTime)
        .Property("timer", &GUIEffect::Timer)
        .Method("CheckInitialization", &GUIEffect::CheckInitialization)
        .Method("GetProgressValue", &GUIEffect::GetProgressValue)
        .Method("Play", static_cast<Routine (GUIEffect::*)(bool)>(&GUIEffect::Play))
        .Method("Play", static_cast<Routine (GUIEffect::*)(bool, float)>(&GUIEffect::Play))
        .Method("Stop", &GUIEffect::Stop)
        .Method("SetProgress", static_cast<void (GUIEffect::*)(bool, float)>(&GUIEffect::SetProgress))
        .Method("SafeSetProgress", &GUIEffect::SafeSetProgress);

bool GUIEffect::CheckInitialization() {
    _initialized = _initialized || Initialize();
    if (!_initialized)
        Log::Warning("Not initialized");
    return _initialized;
}

Routine GUIEffect::Play(bool forward, float time) {
    if (!Enabled()) {
        Log::Warning("Effect not enabled", this);
        return {};
    }
    if (!CheckInitialization())
        return {};
    Stop();
    if (time > 0)
        return StartCoroutine(C_Play({forward, time}), playRoutine);
    SafeSetProgress(forward, 1);
    return {};
}

void GUIEffect::Stop() {
    StopCoroutine(playRoutine);
}

void GUIEffect::SetProgress(bool forward, float percent) {
    if (CheckInitialization())
        SafeSetProgress(forward, percent);
}

void GUIEffect::SafeSetProgress(bool forward, float percent) {
    _normalizedTime = Math::Clamp01(forward ? percent : 1 - percent);
    SetProgress(GetProgressValue(_normalizedTime));
}

Routine GUIEffect::C_Play(PlayData data) {
    const float start = Covered(data.forward);
    const double startTime = Timer();
    for (float percent = start; percent < 1;) {
        percent = Math::Clamp01(static_cast<float>(Timer() - startTime) / data.time + start);
        SafeSetProgress(data.forward, percent);
        co_await NextFrame();
    }
    SafeSetProgress(data.forward, 1);
}

const Registration GUIEffectRotating::registered =
    Class<GUIEffectRotating>("Quarnel.GUIEffectRotating")
        .Field("_startLocalAngles", &GUIEffectRotating::_startLocalAngles)
        .Field("_endLocalAngles", &GUIEffectRotating::_endLocalAngles)
        .State("_transform", &GUIEffectRotating::_transform);

bool GUIEffectRotating::Initialize() {
    _transform = GetTransform();
    return true;
}

void GUIEffectRotating::SetProgress(float percent) {
    _transform->SetLocalEulerAngles(Vector3::Lerp(_startLocalAngles, _endLocalAngles, percent));
}

} // namespace Quarnel
