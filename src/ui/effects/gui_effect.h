#pragma once

#include "engine/animation/animation_curve.h"
#include "foundation/prelude.h"

namespace Quarnel {

/// A tween of an interface element: a normalized time goes through a curve, and a derived class applies the result.
/// Where an operation takes `forward`, false counts the time from the end.
class GUIEffect : public Scriptlet {
public:
    struct PlayData {
        bool forward = true;
        /// Seconds for the whole way.
        float time = 0;
    };

    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);

    float DefaultTime() const { return _defaultTime; }
    /// The normalized time.
    float Progress() const { return _normalizedTime; }
    void SetNormalizedTime(float time) { SetProgress(true, time); }
    double Timer() const { return _useGameTime ? Time::Now() : Time::UnscaledNow(); }
    float GetProgressValue(float time) const { return curve.Evaluate(time); }
    /// How much of the way in that direction lies behind it.
    float Covered(bool forward) const { return forward ? _normalizedTime : 1 - _normalizedTime; }

    /// Initializes on first use; a failure is a warning, and is tried again the next time.
    bool CheckInitialization();

    /// Goes on from where it stands, in place of a running play. Absent when there is nothing to wait for.
    Routine Play(bool forward) { return Play(forward, _defaultTime); }
    Routine Play(bool forward, float time);
    void Stop();

    void SetProgress(bool forward, float percent);
    /// As `SetProgress`, for one that is known to be initialized.
    void SafeSetProgress(bool forward, float percent);

protected:
    virtual bool Initialize() { return true; }
    /// Applies a value of the curve.
    virtual void SetProgress(float percent) = 0;

private:
    static const Registration registered;

    Routine C_Play(PlayData data);

    float _defaultTime = 0.25f;
    bool _useGameTime = false;
    bool _initialized = false;
    float _normalizedTime = 0;
};

/// Turns its object between two sets of local Euler angles.
class GUIEffectRotating final : public GUIEffect {
    static const Registration registered;

    bool Initialize() override;
    void SetProgress(float percent) override;

    Vector3 _startLocalAngles;
    Vector3 _endLocalAngles;
    Ref<Transform> _transform;
};

} // namespace Quarnel
