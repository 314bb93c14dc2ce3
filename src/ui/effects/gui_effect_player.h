#pragma once

#include "ui/effects/gui_effect.h"

namespace Quarnel {

/// Plays the effect on its object. Without one it does nothing.
class GUIEffectPlayer final : public Scriptlet {
public:
    /// The global modes follow the clock alone, so all players of one length run in phase.
    enum class PlayMode { Once = 1, Loop, PingPong, LoopGlobal, PingPongGlobal };
    enum class UpdateMode { Update, LateUpdate, FixedUpdate };

    PlayMode playMode = PlayMode::Once;
    UpdateMode updateMode = UpdateMode::Update;
    bool useRealtime = false;
    bool useTimeScale = false;
    /// Raised at the end of a single play, and so after each pass of a loop.
    Callback<> finished;

    void PlayWithDirection(bool forward);
    void PlayEffect() { PlayWithDirection(true); }
    void PlayEffectInverse() { PlayWithDirection(false); }
    /// A single play from where the effect stands. Absent when there is nothing to wait for.
    Routine PlayEffect(bool forward);
    Routine PlayEffect(bool forward, float time);

    void StopEffect();
    /// As `StopEffect`, but only during a single or a global play.
    void InternalStop();
    void SetEffectToStart() { SetEffectTo(true, 0); }
    void SetEffectToEnd() { SetEffectTo(true, 1); }
    void ResetEffect();
    void RestartEffect();

    double GetTimer() const;
    static float GetGlobalEffectTime(double clock, float length, bool pingPong);

private:
    static const Registration registered;

    void OnDisable() override { StopEffect(); }

    /// Looks the effect up, once, and tells whether there is one.
    bool CheckInitialization();
    void SetEffectTo(bool forward, float percent);

    Routine C_Play(bool forward, float length);
    Routine C_Loop(bool forward);
    Routine C_PingPong(bool forward);
    Routine C_PlayGlobal(bool forward, bool pingPong, float length);
    Routine PlayPass(bool forward);

    Ref<GUIEffect> _effect;
    bool _initialized = false;
    bool _playing = false;
};

} // namespace Quarnel
