/*
 * Plays idle and throttle sounds from one audio source by moving its playback time. Update first
 * picks the mode from the throttle and the rear wheel's last contact, then wraps playback at the
 * end of the current loop, and finally eases the pitch toward _pitch. A coroutine redraws that
 * target every one to three seconds.
 */
#include "vehicle/driving/engine.h"

#include "appcore/components/array_utils.h"
#include "engine/audio/audio_source.h"
#include "vehicle/driving/dynamic.h"
#include "vehicle/driving/wheel.h"

namespace Karvo::Vehicle {
namespace {

/// Longer than this in the air, the engine sounds idle.
constexpr float maxAirborneSeconds = 0.1f;

const auto modes = Enum<Engine::Mode>(
    "Karvo.Vehicle.Engine.Mode",
    {{"None", Engine::Mode::None}, {"Idle", Engine::Mode::Idle}, {"Throttle", Engine::Mode::Throttle}});

// Short hops keep the throttle sound: 0.05 seconds after the last contact still counts as load,
// 0.2 seconds does not. A missing bike, input record or rear wheel means idle.
bool IsUnderLoad(const Ref<Dynamic>& dynamic) {
    return dynamic && dynamic->vehicleInputData && dynamic->vehicleInputData->forwardThrottle > 0 &&
           dynamic->RearWheel() &&
           static_cast<float>(Time::Now()) - dynamic->RearWheel()->LastCollisionTime() <= maxAirborneSeconds;
}

} // namespace

const Registration Engine::registered = Class<Engine>("Karvo.Vehicle.Engine")
                                            .Field("_throttleInit", &Engine::_throttleInit)
                                            .Field("_throttleBegin", &Engine::_throttleBegin)
                                            .Field("_throttleEnd", &Engine::_throttleEnd)
                                            .Field("_idleInit", &Engine::_idleInit)
                                            .Field("_idleBegin", &Engine::_idleBegin)
                                            .Field("_idleEnd", &Engine::_idleEnd)
                                            .State("_dynamic", &Engine::_dynamic)
                                            .State("_loopBegin", &Engine::_loopBegin)
                                            .State("_loopEnd", &Engine::_loopEnd)
                                            .State("_mode", &Engine::_mode)
                                            .State("_pitch", &Engine::_pitch)
                                            .State("_source", &Engine::_source);

void Engine::Awake() {
    _source = GetComponent<AudioSource>();
    _dynamic = GetComponentInParent<Dynamic>();
    _pitch = Random::Range(0.95f, 1.05f);
}

void Engine::Start() {
    StartCoroutine(VaryPitch());
}

Routine Engine::VaryPitch() {
    while (true) {
        co_await WaitForSeconds(Random::Range(1.0f, 3.0f));
        _pitch = Random::Range(0.8f, 1.1f);
        // Under throttle, a new pitch also comes with a jump to a random entry point, which breaks
        // up the repetition of the loop.
        if (_mode == Mode::Throttle)
            SeekToThrottle();
    }
}

void Engine::Update() {
    UpdateMode();
    // A seek may land before _loopBegin. Playback then runs on to _loopEnd, so that lead-in is
    // heard once and not in later rounds.
    if (_source->Time() >= _loopEnd)
        _source->SetTime(_loopBegin);
    // Each frame closes a share of the gap equal to its duration: 2 percent at 0.02 seconds.
    _source->pitch = Math::Lerp(_source->pitch, _pitch, Time::DeltaTime());
}

void Engine::UpdateMode() {
    const Mode mode = IsUnderLoad(_dynamic) ? Mode::Throttle : Mode::Idle;
    // Seeking happens on a change of mode only, or playback would restart in every frame. As _mode
    // starts as None, the first call sets the loop limits before Update reads them.
    if (std::exchange(_mode, mode) == mode)
        return;
    if (mode == Mode::Throttle) {
        _loopBegin = _throttleBegin;
        _loopEnd = _throttleEnd;
        SeekToThrottle();
    } else {
        _loopBegin = _idleBegin;
        _loopEnd = _idleEnd;
        _source->SetTime(_idleInit);
    }
}

void Engine::SeekToThrottle() {
    _source->SetTime(Ostwick::ApplicationCore::ArrayUtils::RandomItem(_throttleInit));
}

} // namespace Karvo::Vehicle
