#include "ui/effects/gui_effect_player.h"

#include "shell/jobs/update_mode.h"

namespace Quarnel {
namespace {

using Player = GUIEffectPlayer;

/// The wait for one step of the player's update mode, which names the same steps as the jobs' own.
Utils::UpdateModeUtils::StepWait NextStep(Player::UpdateMode mode) {
    using Utils::UpdateMode;
    return Utils::UpdateModeUtils::SkipFrame(mode == Player::UpdateMode::FixedUpdate  ? UpdateMode::FixedUpdate
                                             : mode == Player::UpdateMode::LateUpdate ? UpdateMode::LateUpdate
                                                                                      : UpdateMode::Update);
}

const Registration registered[] = {
    Enum<Player::PlayMode>("Quarnel.GUIEffectPlayer.PlayMode", {{"Once", Player::PlayMode::Once},
                                                                {"Loop", Player::PlayMode::Loop},
                                                                {"PingPong", Player::PlayMode::PingPong},
                                                                {"LoopGlobal", Player::PlayMode::LoopGlobal},
                                                                {"PingPongGlobal", Player::PlayMode::PingPongGlobal}}),
    Enum<Player::UpdateMode>("Quarnel.GUIEffectPlayer.UpdateMode", {{"Update", Player::UpdateMode::Update},
                                                                    {"LateUpdate", Player::UpdateMode::LateUpdate},
                                                                    {"FixedUpdate", Player::UpdateMode::FixedUpdate}}),
};

} // namespace

const Registration GUIEffectPlayer::registered =
    Class<Player>("Quarnel.GUIEffectPlayer")
        .Field("playMode", &Player::playMode)
        .Field("updateMode", &Player::updateMode)
        .Field("useRealtime", &Player::useRealtime)
        .Field("useTimeScale", &Player::useTimeScale)
        .State("_effect", &Player::_effect)
        .State("_initialized", &Player::_initialized)
        .State("_playing", &Player::_playing)
        .State("finished", &Player::finished)
        .Method("PlayWithDirection", &Player::PlayWithDirection)
        .Method("PlayEffect", static_cast<void (Player::*)()>(&Player::PlayEffect))
        .Method("PlayEffect", static_cast<Routine (Player::*)(bool)>(&Player::PlayEffect))
        .Method("PlayEffect", static_cast<Routine (Player::*)(bool, float)>(&Player::PlayEffect))
        .Method("PlayEffectInverse", &Player::PlayEffectInverse)
        .Method("StopEffect", &Player::StopEffect)
        .Method("InternalStop", &Player::InternalStop)
        .Method("SetEffectToStart", &Player::SetEffectToStart)
        .Method("SetEffectToEnd", &Player::SetEffectToEnd)
        .Method("ResetEffect", &Player::ResetEffect)
        .Method("RestartEffect", &Player::RestartEffect)
        .Method("GetTimer", &Player::GetTimer);

void GUIEffectPlayer::PlayWithDirection(bool forward) {
    if (!CheckInitialization())
        return;
    StopEffect();
    switch (playMode) {
    case PlayMode::Once: PlayEffect(forward); break;
    case PlayMode::Loop: StartCoroutine(C_Loop(forward)); break;
    case PlayMode::PingPong: StartCoroutine(C_PingPong(forward)); break;
    case PlayMode::LoopGlobal: StartCoroutine(C_PlayGlobal(forward, false, _effect->DefaultTime())); break;
    case PlayMode::PingPongGlobal: StartCoroutine(C_PlayGlobal(forward, true, _effect->DefaultTime())); break;
    default: Log::Warning("Unknown play mode: " + Value(playMode).ToString());
    }
}

Routine GUIEffectPlayer::PlayEffect(bool forward) {
    return CheckInitialization() ? PlayEffect(forward, _effect->DefaultTime()) : Routine();
}

Routine GUIEffectPlayer::PlayEffect(bool forward, float time) {
    if (!CheckInitialization())
        return {};
    InternalStop();
    if (time > 0)
        return StartCoroutine(C_Play(forward, time));
    SetEffectTo(forward, 1);
    return {};
}

void GUIEffectPlayer::StopEffect() {
    _playing = false;
    StopAllCoroutines();
}

void GUIEffectPlayer::InternalStop() {
    if (_playing)
        StopEffect();
}

void GUIEffectPlayer::ResetEffect() {
    StopEffect();
    SetEffectToStart();
}

void GUIEffectPlayer::RestartEffect() {
    ResetEffect();
    PlayWithDirection(true);
}

double GUIEffectPlayer::GetTimer() const {
    if (useRealtime)
        return Time::RealNow();
    if (updateMode == UpdateMode::FixedUpdate)
        return useTimeScale ? Time::FixedNow() : Time::FixedUnscaledNow();
    return useTimeScale ? Time::Now() : Time::UnscaledNow();
}

float GUIEffectPlayer::GetGlobalEffectTime(double clock, float length, bool pingPong) {
    if (length <= 0)
        return 0;
    const auto passes = static_cast<float>(std::fmod(clock / length, pingPong ? 2 : 1));
    return pingPong ? 1 - std::abs(1 - passes) : passes;
}

bool GUIEffectPlayer::CheckInitialization() {
    if (!std::exchange(_initialized, true))
        _effect = GetComponent<GUIEffect>();
    return static_cast<bool>(_effect);
}

void GUIEffectPlayer::SetEffectTo(bool forward, float percent) {
    if (CheckInitialization())
        _effect->SetProgress(forward, percent);
}

Routine GUIEffectPlayer::C_Play(bool forward, float length) {
    _playing = true;
    const double startTime = GetTimer();
    const float start = _effect->Covered(forward);
    for (float percent = start; percent < 1;) {
        percent = Math::Clamp01(static_cast<float>(GetTimer() - startTime) / length + start);
        SetEffectTo(forward, percent);
        co_await NextStep(updateMode);
    }
    SetEffectTo(forward, 1);
    _playing = false;
    finished();
}

Routine GUIEffectPlayer::C_Loop(bool forward) {
    while (true) {
        co_await PlayPass(forward);
        SetEffectTo(forward, 0);
    }
}

Routine GUIEffectPlayer::C_PingPong(bool forward) {
    for (;; forward = !forward)
        co_await PlayPass(forward);
}

/// Always waits, so that passes of no length cannot hold up the frame.
Routine GUIEffectPlayer::PlayPass(bool forward) {
    if (const Routine pass = PlayEffect(forward); pass.IsRunning())
        co_await pass;
    else
        co_await NextFrame();
}

Routine GUIEffectPlayer::C_PlayGlobal(bool forward, bool pingPong, float length) {
    _playing = true;
    while (true) {
        SetEffectTo(forward, GetGlobalEffectTime(GetTimer(), length, pingPong));
        co_await NextStep(updateMode);
    }
}

} // namespace Quarnel
