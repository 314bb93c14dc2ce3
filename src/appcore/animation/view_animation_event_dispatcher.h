#pragma once

#include "appcore/animation/zendra_animation_event.h"
#include "engine/animation/animator.h"

namespace Ostwick::ApplicationCore {

/// Tells of the starts and ends of the clips of the animator on its object, under the name that was last played.
class ViewAnimationEventDispatcher final : public Scriptlet, public ISerializationListener {
public:
    /// Raised twice for each start: with the name that was played, and with the clip's own.
    Ref<ZendraAnimationEvent> OnAnimationStartForAudio = New<ZendraAnimationEvent>();
    Ref<ZendraAnimationEvent> OnAnimationStart = New<ZendraAnimationEvent>();
    Ref<ZendraAnimationEvent> OnAnimationComplete = New<ZendraAnimationEvent>();
    /// Raised with the previous name whenever another is played, even if the previous play had completed.
    Ref<ZendraAnimationEvent> OnAnimationInterrupted = New<ZendraAnimationEvent>();

    /// Without an animator the play starts and completes inside the call. None plays no name.
    void Play(std::optional<std::string> animationName, int layer, float normalizedTime);
    /// Runs one of the callbacks, once, when that name completes or is interrupted. Like the events' listeners, they
    /// hear no name as the empty one.
    void Play(std::optional<std::string> animationName, int layer, float normalizedTime,
              Callback<std::string> onComplete, Callback<std::string> onInterrupted);

    // The clips' events call these three, and a play without an animator the first two, with none for no name.
    void AnimationStartHandler(const std::optional<std::string>& name);
    void AnimationCompleteHandler(const std::optional<std::string>& name);
    void OnEvent(const std::string& name) { RunOnEvent(name); }

    void RegisterOnAnimationStart(const std::string& name, const Callback<>& callback);
    void RegisterOnAnimationEnd(const std::string& name, const Callback<>& callback);
    void RegisterOnEvent(const std::string& name, const Callback<>& callback);
    void UnregisterOnAnimationStart(const std::string& name, const Callback<>& callback);
    void UnregisterOnAnimationEnd(const std::string& name, const Callback<>& callback);
    void UnregisterOnEvent(const std::string& name, const Callback<>& callback);
    void RunOnAnimationStart(const std::string& name);
    void RunOnAnimationEnd(const std::string& name);
    void RunOnEvent(const std::string& name);

private:
    using CallbacksByName = std::unordered_map<std::string, std::vector<Callback<>>>;

    static const Registration registered;

    void Awake() override { PrepareAnimator(); }
    void OnEnable() override;
    void OnAfterDeserialize() override;
    void PrepareAnimator();

    CallbacksByName OnEvent_;
    CallbacksByName OnAnimationStart_;
    CallbacksByName OnAnimationEnd_;
    Ref<Animator> animator;
    bool _playCurrentAnimationOnEnable = false;
    /// A normalized time.
    float _playCurrentAnimationElapsedTimeOnEnable = 0;
    /// Never cleared; none until a dispatcher that code added plays a name.
    std::optional<std::string> _currentAnimationNameInProcess;
};

} // namespace Ostwick::ApplicationCore
