/*
 * Plays a named animation on one animator and, if set to, on the view animators nested below, and
 * reports a single end or cancel for them all. PlayAnimation either starts at once or queues the
 * play for RunTasks, which awaits one after another. RunProcessPlayAnimation does the work: it
 * counts the parts still running in a Play object, starts its own part through the dispatcher and
 * the nested ones through their PlayAnimation, and waits until the count is down. While a parent
 * is inactive, the play is handed to a waiter component instead.
 */
#include "appcore/animation/view_animator.h"

namespace Ostwick::ApplicationCore {
namespace {

/// Counts the parts of one play that are not over yet.
class Play final : public Object {
public:
    Play(Callback<> onEnd, Callback<> onCancel) : _onEnd(std::move(onEnd)), _onCancel(std::move(onCancel)) {}

    bool IsOver() const { return _outstanding <= 0; }

    /// Gives the action that ends the new part.
    Callback<> AddPart() {
        ++_outstanding;
        return {this, &Play::EndPart};
    }

    /// Ends the animator's own part. Whatever the others do, the play has then not ended.
    void Cancel() {
        // The count still falls, so the waiting task can finish, but only once the nested parts
        // are over as well.
        --_outstanding;
        _onEnd = nullptr;
        _onCancel();
    }

private:
    // With one nested animator the count climbs to 3: starting, own part, nested part. The end of
    // starting leaves 2, and the two endings bring it to 0, where the end callback runs.
    void EndPart() {
        if (--_outstanding == 0)
            _onEnd();
    }

    Callback<> _onEnd;
    Callback<> _onCancel;
    int _outstanding = 0;
};

// Fits a callback without arguments to the dispatcher's, which pass a name; the name is dropped.
Callback<std::string> Guarded(const Callback<>& callback, const Ref<GameObject>& context) {
    return [callback, context](const std::string&) { Log::Guard(context, callback); };
}

const auto registeredWaiter = Class<View_WaitOnEnableComponent>("Ostwick.ApplicationCore.View_WaitOnEnableComponent");

} // namespace

const Registration ViewAnimator::registered =
    Class<ViewAnimator>("Ostwick.ApplicationCore.ViewAnimator")
        .State("OnAnimationEvent", &ViewAnimator::OnAnimationEvent)
        .Field("_playAnimationWithHierarchyOnlyWithAnimationNeedRestartIfAlreadyStartedAnimation",
               &ViewAnimator::_playAnimationWithHierarchyOnlyWithAnimationNeedRestartIfAlreadyStartedAnimation)
        .Field("_playAnimationWithHierarchyOnlyWithAnimation",
               &ViewAnimator::_playAnimationWithHierarchyOnlyWithAnimation)
        .Field("_playAnimationWithHierarchy", &ViewAnimator::_playAnimationWithHierarchy)
        .Field("_playAnimationOnlyActiveChilds", &ViewAnimator::_playAnimationOnlyActiveChilds)
        .Field("_queueWaitEndAnimationForStartNext", &ViewAnimator::_queueWaitEndAnimationForStartNext)
        .Field("_animator", &ViewAnimator::_animator)
        .State("_viewAnimationEventDispatcher", &ViewAnimator::_viewAnimationEventDispatcher)
        .State("_currentAnimationName", &ViewAnimator::_currentAnimationName)
        .State("_lastOnEnableAction", &ViewAnimator::_lastOnEnableAction)
        .State("_runTasks", &ViewAnimator::_runTasks)
        .State("_animationTasks", &ViewAnimator::_animationTasks)
        .Property("currentAnimationName", &ViewAnimator::CurrentAnimationName)
        .Property("animator", &ViewAnimator::GetAnimator)
        .Property("viewAnimationEventDispatcher", &ViewAnimator::GetViewAnimationEventDispatcher)
        .Method("GetHierarchyViewAnimators", &ViewAnimator::GetHierarchyViewAnimators)
        .Method("PlayAnimation", &ViewAnimator::PlayAnimation)
        .Method("RunProcessPlayAnimation", &ViewAnimator::RunProcessPlayAnimation)
        .Method("PlayAnimationQueue", &ViewAnimator::PlayAnimationQueue)
        .Method("SchedulePlayAnimation", &ViewAnimator::SchedulePlayAnimation)
        .Method("RunTasks", &ViewAnimator::RunTasks)
        .Method("PlayAnimationAsync", &ViewAnimator::PlayAnimationAsync);

// Stops at the first view animator on a branch, since that one cascades to those below it by its
// own settings. With A above B above C, A finds only B; adding C here could play it twice. The
// given transform's own view animator is not included.
std::vector<Ref<ViewAnimator>> ViewAnimator::GetHierarchyViewAnimators(const Ref<Transform>& transform) {
    std::vector<Ref<ViewAnimator>> found;
    for (const Ref<Transform>& child : transform->Children()) {
        if (const auto nested = child->GetComponent<ViewAnimator>())
            found.push_back(nested);
        else
            std::ranges::move(GetHierarchyViewAnimators(child), std::back_inserter(found));
    }
    return found;
}

Delegate<Task<>()> ViewAnimator::SchedulePlayAnimation(Ref<ViewAnimator> viewAnimator, std::string animationName,
                                                       float elapsedTime, Callback<> onEndCallback,
                                                       Callback<> onCancelCallback) {
    // Nothing plays until the delegate is called. It holds copies of the arguments, because that
    // happens in a later frame.
    return [=] {
        return viewAnimator->RunProcessPlayAnimation(animationName, elapsedTime, onEndCallback, onCancelCallback);
    };
}

Ref<ViewAnimationEventDispatcher> ViewAnimator::GetViewAnimationEventDispatcher() {
    if (!_viewAnimationEventDispatcher) {
        // The dispatcher looks for an animator on its own object, so it has to sit beside the
        // animator and not necessarily beside this component. It is cached, and a later change of
        // animator does not move it.
        const Ref<GameObject> host = _animator ? _animator->GetGameObject() : GetGameObject();
        _viewAnimationEventDispatcher = host->GetOrAddComponent<ViewAnimationEventDispatcher>();
    }
    return _viewAnimationEventDispatcher;
}

void ViewAnimator::PlayAnimation(std::string animationName, float elapsedTime, Callback<> onEndCallback,
                                 Callback<> onCancelCallback) {
    if (_queueWaitEndAnimationForStartNext) {
        PlayAnimationQueue(this, std::move(animationName), elapsedTime, std::move(onEndCallback),
                           std::move(onCancelCallback));
    } else {
        // Nobody awaits this task, so its faults are logged here or they would go unnoticed.
        RunProcessPlayAnimation(std::move(animationName), elapsedTime, std::move(onEndCallback),
                                std::move(onCancelCallback))
            .LogFaults(this);
    }
}

Task<> ViewAnimator::RunProcessPlayAnimation(std::string animationName, float elapsedTime, Callback<> onEndCallback,
                                             Callback<> onCancelCallback) {
    _currentAnimationName = animationName;
    // True when only an ancestor is inactive. An object that is itself switched off does not wait
    // and goes on to play.
    if (GetGameObject()->ActiveSelf() && !GetGameObject()->ActiveInHierarchy()) {
        PlayWhenActive(
            {this, [=, this] {
                 RunProcessPlayAnimation(animationName, elapsedTime, onEndCallback, onCancelCallback).LogFaults(this);
             }});
        // The task ends without running a callback; both go along with the deferred play. A queue
        // therefore moves on to its next entry.
        co_return;
    }
    OnAnimationEvent(animationName);

    const auto play = New<Play>(onEndCallback, onCancelCallback);
    // A part of its own, so that parts which end at once cannot end the play before all have started.
    const Callback<> endStarting = play->AddPart();
    // The own part ends in one of two ways: completion counts it down through EndPart, and
    // interruption cancels the whole play.
    const Task<> ownState =
        PlayAnimationAsync(_animator, animationName, elapsedTime, play->AddPart(), {play, &Play::Cancel});
    // With "Hide" set here, playing "Hide" cascades and playing "Show" moves only this animator.
    // An empty setting lets all names cascade.
    const std::string& onlyName = _playAnimationWithHierarchyOnlyWithAnimation;
    if (_playAnimationWithHierarchy && (onlyName.empty() || onlyName == animationName)) {
        for (const Ref<ViewAnimator>& nested : GetHierarchyViewAnimators(GetTransform())) {
            if (nested && CascadesTo(*nested, animationName)) {
                const Callback<> endPart = play->AddPart();
                // The same action serves as end and cancel: a nested play that is interrupted
                // counts as over and does not cancel this one.
                nested->PlayAnimation(animationName, elapsedTime, endPart, endPart);
            }
        }
    }
    endStarting();

    // A failure of the own part surfaces here, after the nested ones have been started.
    co_await ownState;
    // This wait is what holds back the next queued play. Parts that ended inside their calls leave
    // the count at 0, and no frame passes. The check for destruction keeps the task from waiting
    // forever on endings that may not come.
    while (!play->IsOver() && !IsDestroyed())
        co_await NextFrame();
}

void ViewAnimator::PlayWhenActive(const Callback<>& play) {
    // One that has woken is spent, though it stays until the frame's end.
    const auto waiters = GetComponents<View_WaitOnEnableComponent>();
    const auto waiter = !waiters.empty() && !waiters.back()->HasWoken()
                            ? waiters.back()
                            : GetGameObject()->AddComponent<View_WaitOnEnableComponent>();
    // Only the latest play waits: if "Show" and then "Hide" are asked for under an inactive
    // parent, activation plays "Hide" alone.
    waiter->onEnable -= std::exchange(_lastOnEnableAction, play);
    waiter->onEnable += play;
}

// With "Idle" as the only cascading name and restarting off, a nested animator already in "Idle"
// is left alone. One without an animator has no state to compare and is included.
bool ViewAnimator::CascadesTo(const ViewAnimator& nested, std::string_view animationName) const {
    if (_playAnimationOnlyActiveChilds && !nested.GetGameObject()->ActiveSelf())
        return false;
    const bool restarts = _playAnimationWithHierarchyOnlyWithAnimation.empty() ||
                          _playAnimationWithHierarchyOnlyWithAnimationNeedRestartIfAlreadyStartedAnimation;
    return restarts || !nested._animator || !nested._animator->CurrentState().IsName(animationName);
}

// Finished as soon as the play is handed to the dispatcher, not when the animation ends; the
// callbacks tell of that.
Task<> ViewAnimator::PlayAnimationAsync(Ref<Animator> animator, std::string animationName, float elapsedTime,
                                        Callback<> onEndCallback, Callback<> onCancelCallback) {
    const Ref<ViewAnimationEventDispatcher> dispatcher = GetViewAnimationEventDispatcher();
    const Ref<GameObject> context = animator ? animator->GetGameObject() : nullptr;
    try {
        dispatcher->Play(animationName, 0, elapsedTime, Guarded(onEndCallback, context),
                         Guarded(onCancelCallback, context));
    } catch (...) {
        // Logged with the animator's object and thrown on, so that the task awaiting this one
        // fails too.
        Log::Exception(std::current_exception(), context);
        throw;
    }
    co_return;
}

void ViewAnimator::PlayAnimationQueue(Ref<ViewAnimator> viewAnimator, std::string animationName, float elapsedTime,
                                      Callback<> onEndCallback, Callback<> onCancelCallback) {
    RequireAlive();
    _animationTasks.push_back(SchedulePlayAnimation(std::move(viewAnimator), std::move(animationName), elapsedTime,
                                                    std::move(onEndCallback), std::move(onCancelCallback)));
    // A set handle means that a run is under way and will reach the new entry; a second run would
    // play two entries at once.
    if (!_runTasks)
        _runTasks = RunTasks();
}

Task<> ViewAnimator::RunTasks() {
    // Lets the caller store the task before the run can clear the handle. Without this pause, a
    // queue that finished at once would be cleared first and then marked as running for good.
    co_await NextFrame();
    while (!_animationTasks.empty()) {
        // Copied and taken off before it runs, as a play may queue others and so move the list's
        // elements. A play that fails is not tried again.
        const Delegate<Task<>()> play = _animationTasks.front();
        _animationTasks.erase(_animationTasks.begin());
        try {
            co_await play();
        } catch (...) {
            // A failed play is logged, and the loop goes on with the next.
            Log::Error(DescribeError(), this);
        }
    }
    // Nothing suspends between finding the queue empty and this line, so an entry added later
    // finds no handle and starts a new run.
    _runTasks = {};
}

} // namespace Ostwick::ApplicationCore
