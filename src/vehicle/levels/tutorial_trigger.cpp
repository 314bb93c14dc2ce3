/*
 * Eases the global physics step and the longest frame time down when a collider enters, and back
 * when one leaves. Awake records the normal values, which both the way back and the cleanup on
 * destruction rely on. One coroutine at a time may write these settings, so each trigger event
 * stops the running one first.
 */
#include "vehicle/layers.h"
#include "vehicle/levels/level_object.h"

namespace Karvo::Vehicle::Code {
namespace {

/// Slow motion while something is inside: it shortens the physics step and lets a frame count for only one such step.
class TutorialTrigger final : public Levels::LevelObject {
public:
    void OnTriggerEnter(const Ref<Collider>& /*other*/) override {
        StopAllCoroutines();
        // The target step is the normal one divided by the factor: 0.02 with a factor of 4 gives
        // 0.005.
        StartCoroutine(C_Dump(_originalFixedDeltaTime / _slowFactor, EasingsPerSecond));
    }

    void OnTriggerExit(const Ref<Collider>& /*other*/) override {
        StopAllCoroutines();
        StartCoroutine(C_Back(EasingsPerSecond));
    }

private:
    static constexpr float EasingsPerSecond = 1;
    static const Registration registered;

    void Awake() override {
        GetGameObject()->SetLayer(Layers::TRIGGER);
        MakeTriggerIfPresent<BoxCollider>();
        _originalFixedDeltaTime = Time::FixedDeltaTime();
        _originalMaximumDeltaTime = Time::MaximumDeltaTime();
    }

    void OnDestroy() override {
        // The time settings are global and would outlive this object, so they are put back if it
        // goes while they are changed.
        if (_isSlowing)
            Restore();
    }

    Routine C_Dump(float step, float rate) {
        _isSlowing = true;
        // The same value serves as step and as maximum, which is what limits a frame to one step.
        co_await Ease(step, step, rate);
    }

    Routine C_Back(float rate) {
        co_await Ease(_originalFixedDeltaTime, _originalMaximumDeltaTime, rate);
        // The easing ends without writing its exact target, so the recorded values are set here.
        // Until then the slowing flag stays true, and destruction halfway back still restores
        // them.
        Restore();
    }

    static Routine Ease(float step, float maximum, float rate) {
        // Starting from the current values lets a reversal halfway through continue without a
        // jump.
        const float firstStep = Time::FixedDeltaTime();
        const float firstMaximum = Time::MaximumDeltaTime();
        float progress = 0;
        while (progress < 1) {
            Time::SetFixedDeltaTime(Math::SmoothStep(firstStep, step, progress));
            Time::SetMaximumDeltaTime(Math::SmoothStep(firstMaximum, maximum, progress));
            co_await WaitForFixedUpdate();
            // Dividing by the time scale makes progress count unscaled time: a step of 0.02 at
            // scale 1 and rate 1 adds 0.02, so the easing takes about a second of physics time.
            progress += Time::FixedDeltaTime() / Time::TimeScale() * rate;
        }
    }

    void Restore() {
        _isSlowing = false;
        Time::SetFixedDeltaTime(_originalFixedDeltaTime);
        Time::SetMaximumDeltaTime(_originalMaximumDeltaTime);
    }

    float _slowFactor = 0;
    float _originalFixedDeltaTime = 0;
    float _originalMaximumDeltaTime = 0;
    bool _isSlowing = false;
};

const Registration TutorialTrigger::registered =
    Class<TutorialTrigger>("Karvo.Vehicle.Code.TutorialTrigger")
        .Field("_slowFactor", &TutorialTrigger::_slowFactor)
        .Field("_originalFixedDeltaTime", &TutorialTrigger::_originalFixedDeltaTime)
        .Field("_originalMaximumDeltaTime", &TutorialTrigger::_originalMaximumDeltaTime);

} // namespace
} // namespace Karvo::Vehicle::Code
