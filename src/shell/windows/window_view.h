#pragma once

#include "foundation/prelude.h"

namespace Zendra {
class Animator;
}

namespace Quarnel::UI {

/// Further animators that the window on its object plays along with its own.
class AnimatorReferences final : public Scriptlet {
public:
    const std::vector<Ref<Animator>>& Animators() const { return _animators; }

private:
    static const Registration registered;

    std::vector<Ref<Animator>> _animators;
};

namespace Window {

/// The visible part of a view. It plays the states "Show" and "Hide" or, without an animator, switches its object.
/// A `progress` is where the animation begins, from 0 to 1.
class WindowView final : public Scriptlet {
public:
    Callback<> OnShow;
    Callback<> OnHide;
    Callback<> OnEndAnimationHide;
    Callback<> OnEndAnimationShow;
    /// The end of "Hide" never closes the window.
    bool disableClose = false;

    const Ref<Animator>& GetAnimator() const { return _animator; }
    bool IsLoading() const { return _isLoading; }
    void SetIsLoading(bool isLoading) { _isLoading = isLoading; }
    void SetReplacedTransform(Ref<Transform> transform) { _replacedTransform = std::move(transform); }

    /// With history it is shown from the start, whatever the other two say. Without, it becomes persistent: hiding
    /// no longer closes it.
    void Open(bool withHistory, bool show, float progress);
    void Show(float progress);
    /// `withClose` closes even a persistent window at the end of its animation.
    void Hide(float progress, bool withClose);
    /// Destroys the view that the window follows, and the window.
    void Close() const;

    // For the animation events at the ends of the two states.
    void OnEndAnimationHideFromAnimator();
    void OnEndAnimationShowFromAnimator() const { OnEndAnimationShow(); }

private:
    static const Registration registered;

    void OnEnable() override;
    void PlayAnimation(std::string_view stateName, int layer, float progress) const;

    Ref<Animator> _animator;
    bool _isLoading = false;
    Ref<Transform> _replacedTransform;
    bool _persistent = false;
    bool _closeOnHide = false;
};

/// On the root of a view: remembers the window, which later moves onto its layer.
class WindowViewOwner final : public Scriptlet {
public:
    /// Unless it was set, the first active window on the owner's object or below.
    const Ref<WindowView>& GetWindowView();

private:
    static const Registration registered;

    void Awake() override;

    Ref<WindowView> _windowView;
};

} // namespace Window
} // namespace Quarnel::UI
