#pragma once

#include "appcore/animation/view_animation_event_dispatcher.h"
#include "scripting/events/event_node.h"

namespace Ostwick::ApplicationCore {

/// Holds the play that a view animator put off until its object is active.
class View_WaitOnEnableComponent final : public VisualScripting::WaitOnEnableComponent {};

/// Plays a state of an animator, if so set on the view animators below it too, and tells when all of that is over.
/// `elapsedTime` is a normalized time. A play runs one of its two callbacks at most.
class ViewAnimator final : public Scriptlet {
public:
    /// Raised when a play really starts.
    Callback<std::string> OnAnimationEvent;

    /// The nearest ones below the transform, inactive ones too, depth first.
    static std::vector<Ref<ViewAnimator>> GetHierarchyViewAnimators(const Ref<Transform>& transform);
    static Delegate<Task<>()> SchedulePlayAnimation(Ref<ViewAnimator> viewAnimator, std::string animationName,
                                                    float elapsedTime, Callback<> onEndCallback,
                                                    Callback<> onCancelCallback);

    /// Of the last play that was started or put off; none before the first.
    const std::optional<std::string>& CurrentAnimationName() const { return _currentAnimationName; }
    const Ref<Animator>& GetAnimator() const { return _animator; }
    /// That of the animator's object, or without an animator of its own; added when there is none.
    Ref<ViewAnimationEventDispatcher> GetViewAnimationEventDispatcher();

    /// At once, or in queue mode after the earlier plays.
    void PlayAnimation(std::string animationName, float elapsedTime, Callback<> onEndCallback,
                       Callback<> onCancelCallback);
    /// Completes when every part of the play is over. While an inactive ancestor hides the object, it completes at
    /// once and the play waits for the object, unless a later one takes its place.
    Task<> RunProcessPlayAnimation(std::string animationName, float elapsedTime, Callback<> onEndCallback,
                                   Callback<> onCancelCallback);
    /// The queue never starts inside the call.
    void PlayAnimationQueue(Ref<ViewAnimator> viewAnimator, std::string animationName, float elapsedTime,
                            Callback<> onEndCallback, Callback<> onCancelCallback);
    /// Runs the queued plays one after another, from the next frame on. A failed one is logged and skipped.
    Task<> RunTasks();
    /// Starts its own state only. `animator` is the context of what the callbacks log.
    Task<> PlayAnimationAsync(Ref<Animator> animator, std::string animationName, float elapsedTime,
                              Callback<> onEndCallback, Callback<> onCancelCallback);

private:
    static const Registration registered;

    void Awake() override { GetViewAnimationEventDispatcher(); }

    void PlayWhenActive(const Callback<>& play);
    bool CascadesTo(const ViewAnimator& nested, std::string_view animationName) const;

    bool _playAnimationWithHierarchyOnlyWithAnimationNeedRestartIfAlreadyStartedAnimation = false;
    /// When not empty, the only name that cascades.
    std::string _playAnimationWithHierarchyOnlyWithAnimation;
    bool _playAnimationWithHierarchy = false;
    bool _playAnimationOnlyActiveChilds = false;
    bool _queueWaitEndAnimationForStartNext = false;
    Ref<Animator> _animator;
    Ref<ViewAnimationEventDispatcher> _viewAnimationEventDispatcher;
    std::optional<std::string> _currentAnimationName;
    Callback<> _lastOnEnableAction;
    Task<> _runTasks;
    std::vector<Delegate<Task<>()>> _animationTasks;
};

} // namespace Ostwick::ApplicationCore
