/*
 * Runs the life of a window from opening through its show and hide animations to its destruction.
 * `Open` either hands the window to the transition history or makes it persistent; `Show` and
 * `Hide` play animator states or switch the object directly. With an animator, closing waits for
 * the animation event at the end of "Hide", which weighs the flags set earlier. The owner on the
 * view's root keeps the link to the window after the two part in the scene.
 */
#include "shell/windows/window_view.h"

#include "engine/animation/animator.h"
#include "foundation/scene/rect_transform_extensions.h"
#include "shell/windows/follower.h"
#include "shell/windows/transition_history.h"

namespace Quarnel::UI {

const Registration AnimatorReferences::registered = Class<AnimatorReferences>("Quarnel.UI.AnimatorReferences")
                                                        .Field("_animators", &AnimatorReferences::_animators)
                                                        .Property("Animators", &AnimatorReferences::Animators);

namespace Window {

const Registration WindowView::registered =
    Class<WindowView>("Quarnel.UI.Window.WindowView")
        .Field("_animator", &WindowView::_animator)
        .Field("_isLoading", &WindowView::_isLoading)
        .State("_replacedTransform", &WindowView::_replacedTransform)
        .State("_persistent", &WindowView::_persistent)
        .State("OnShow", &WindowView::OnShow)
        .State("OnHide", &WindowView::OnHide)
        .State("_closeOnHide", &WindowView::_closeOnHide)
        // Templates store it with a Cyrillic capital Es (U+0421) for the "C".
        .Field("disableСlose", &WindowView::disableClose)
        .State("OnEndAnimationHide", &WindowView::OnEndAnimationHide)
        .State("OnEndAnimationShow", &WindowView::OnEndAnimationShow)
        .Property("Animator", &WindowView::GetAnimator)
        .Property("IsLoading", &WindowView::IsLoading, &WindowView::SetIsLoading)
        .Method("SetReplacedTransform", &WindowView::SetReplacedTransform)
        .Method("Open", &WindowView::Open)
        .Method("Show", &WindowView::Show)
        .Method("Hide", &WindowView::Hide)
        .Method("Close", &WindowView::Close)
        .Method("OnEndAnimationHideFromAnimator", &WindowView::OnEndAnimationHideFromAnimator)
        .Method("OnEndAnimationShowFromAnimator", &WindowView::OnEndAnimationShowFromAnimator);

void WindowView::OnEnable() {
    RectTransformExtensions::SetFullSize(RectTransform::Of(*this));
}

void WindowView::Open(bool withHistory, bool show, float progress) {
    // This path returns before `_persistent` is set, so going back in the history also closes the
    // window, unless an earlier `Open` without history made it persistent.
    if (withHistory) {
        // The entry outlives a window that is closed in another way.
        const auto open = [window = Ref(this)](float from) {
            if (window)
                window->Show(from);
        };
        const auto close = [window = Ref(this)](float from) {
            if (window)
                window->Hide(from, false);
        };
        return TransitionHistory::AddTransitionAction(open, close);
    }
    // Nothing here clears this again, so it holds for the rest of the window's life.
    _persistent = true;
    if (show)
        Show(progress);
    else
        Hide(progress, false);
}

void WindowView::Show(float progress) {
    OnShow();
    if (_animator)
        PlayAnimation("Show", 0, progress);
    else
        GetGameObject()->SetActive(true);
}

void WindowView::Hide(float progress, bool withClose) {
    OnHide();
    if (_animator) {
        // Kept for `OnEndAnimationHideFromAnimator`, which decides once the animation ends.
        // Without an animator `withClose` plays no part: a persistent window is only deactivated,
        // and another one closes at once.
        _closeOnHide = withClose;
        PlayAnimation("Hide", 0, progress);
    } else if (_persistent) {
        GetGameObject()->SetActive(false);
    } else {
        Close();
    }
}

// Needs a `Follower` on the same object. The view hangs apart from the window, so destroying one
// does not take the other along through the hierarchy.
void WindowView::Close() const {
    Destroy(GetComponent<Follower>()->target());
    // Hides the window at once, whenever the destruction itself takes effect.
    GetGameObject()->SetActive(false);
    Destroy(GetGameObject());
}

void WindowView::OnEndAnimationHideFromAnimator() {
    // A persistent window closes after `Hide(0, true)` but stays after `Hide(0, false)`; one that
    // is not persistent closes after either. `disableClose` overrules both cases.
    if ((!_persistent || _closeOnHide) && !disableClose)
        Close();
    // Cleared before the event, so a handler that calls `Hide` again can set the flag without
    // losing it here.
    _closeOnHide = false;
    OnEndAnimationHide();
}

// `_animator` must be set, which `Show` and `Hide` check before they call this.
void WindowView::PlayAnimation(std::string_view stateName, int layer, float progress) const {
    if (const auto references = GetComponent<AnimatorReferences>()) {
        for (const Ref<Animator>& animator : references->Animators())
            animator->Play(stateName, layer, progress);
    }
    _animator->Play(stateName, layer, progress);
}

const Registration WindowViewOwner::registered = Class<WindowViewOwner>("Quarnel.UI.Window.WindowViewOwner")
                                                     .Field("_windowView", &WindowViewOwner::_windowView)
                                                     .Property("WindowView", &WindowViewOwner::GetWindowView);

const Ref<WindowView>& WindowViewOwner::GetWindowView() {
    // The result has to be kept: once the window has moved to its layer, a search below the owner
    // no longer finds it.
    if (!_windowView)
        _windowView = GetComponentInChildren<WindowView>();
    return _windowView;
}

void WindowViewOwner::Awake() {
    // Looks the window up early, while it is still below the view, and tells it which transform it
    // came from.
    if (GetWindowView())
        _windowView->SetReplacedTransform(GetTransform());
}

} // namespace Window
} // namespace Quarnel::UI
