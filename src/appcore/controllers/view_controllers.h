#pragma once

#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "foundation/prelude.h"

namespace Ostwick::ApplicationCore {

class ButtonViewControllerComponent;

/// Opens its targets with "Show" when its toggle is turned on, and closes them with "Hide" when it is turned off.
/// A target is a view child, a view animator, a plain object, or a view loaded by key.
class ToggleViewControllerComponent : public Scriptlet {
public:
    float IfOnEnableToggleIsOnTrueThenSetElapsedTime() const { return _ifOnEnableToggleIsOnTrueThenSetElapsedTime; }

    virtual void ToggleOnValueChanged(bool newValue);
    /// Hands the change to the toggle's group, or shows or hides.
    void OnChanged(bool newValue, float elapsedTime, bool onEnable);
    /// `onEnd` runs when every target has ended or was interrupted. Nothing makes the toggle interactable after it.
    void Show(Callback<> onEnd, float elapsedTime);
    void Hide(Callback<> onEnd, float elapsedTime);

    /// Loads, one after another, the views that it lacks.
    void LoadAssets(Callback<> onEnd);
    /// Absent when the load failed.
    void LoadAsset(const std::string& assetKey, const Callback<Ref<GameObject>>& callback) const;
    /// Makes the loaded views targets.
    void MakeInstances(const Callback<>& onEnd);
    void FirstInitialize();
    void RemoveNullElements() { std::erase(_viewChildOrViewAnimatorTargets, nullptr); }
    /// Follows an animation that starts on a target, whoever started it.
    void OnChangeToHide(const std::string& animationName);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override { StopFollowingTargets(); }

private:
    static const Registration registered;

    void Update() override;
    void LoadQueued(std::vector<std::string> keys, size_t index, Callback<> onEnd);
    void Play(bool show, float elapsedTime, const Callback<>& onCompleted);
    void StopFollowingTargets();

    bool _changeByOnEnableIgnoreInitialize = false;
    bool _waitViewShownBeforeEnableInteractable = false;
    std::vector<Ref<GameObject>> _viewChildOrViewAnimatorTargets;
    std::vector<std::string> _viewAssetKeys;
    /// Keys of global variables whose objects it closes but never opens.
    std::vector<std::string> _viewAssetKeysOnlyForClose;
    float _ifOnEnableToggleIsOnTrueThenSetElapsedTime = 0;
    float _ifOnEnableToggleIsOnFalseThenSetElapsedTime = 0;
    bool _waitViewAnimationEndOtherToggle = false;
    Ref<ButtonViewControllerComponent> _buttonForAddControlViews;

    Ref<Toggle> _toggle;
    std::map<std::string, Ref<GameObject>> _instanceByAssetKeys;
    std::map<std::string, Ref<GameObject>> _prefabByAssetKeys;
    bool _isOn = false;
    bool _showingIsOn = false;
    bool _viewInShowing = false;
    bool _initialized = false;
    bool _needChange = false;
};

/// Leads from a target back to its controller.
class ToggleViewControllerTargetComponent final : public Scriptlet {
public:
    Ref<ToggleViewControllerComponent> toggleViewControllerComponent;
};

/// A group whose screens change one after another: the old one ends "Hide" before the new one starts "Show".
class BetterToggleGroup final : public ToggleGroup {
public:
    Ref<Toggle> GetActiveToggle() const;
    void UpdateStateToggles(float elapsedTime, bool onEnable);
    void AddToHideAnimationQueue(Ref<ToggleViewControllerComponent> controller, float elapsedTime);
    /// Replaces one that still waits.
    void AddToShowAnimationQueue(Ref<ToggleViewControllerComponent> controller, float elapsedTime);
    void CheckForRun(bool first, float elapsedTime);

private:
    static const Registration registered;
    static constexpr int none = -1;

    void OnEnable() override;
    Routine ShowActiveNextFrame();
    int IndexOfActive() const;
    Ref<ToggleViewControllerComponent> ControllerAt(int index) const;
    void ShowQueued(float elapsedTime);

    int _previousActiveToggleIndex = none;
    int _currentActiveToggleIndex = none;
    Ref<ToggleViewControllerComponent> _lastShowAnimation;
    Ref<ToggleViewControllerComponent> _nextHideAnimation;
    Ref<ToggleViewControllerComponent> _nextShowAnimation;
    bool _isRunning = false;
};

/// Base of the components that act when the button on their object is clicked.
class ButtonController : public Scriptlet {
public:
    virtual void OnClick() = 0;

protected:
    void Awake() override {
        _button = GetComponent<Button>();
        _button->onClick += {this, &ButtonController::OnClick};
    }
    /// Makes the button non-interactable, and gives what undoes that while the button lives.
    Callback<> LockButton();

    Ref<Button> _button;
};

/// Plays an animation on one target; "Show" and "Hide" go through the target's toggle controller if it has one.
class ButtonViewControllerComponent : public ButtonController {
public:
    void OnClick() override;
    void AddToggleViewControllerTargetComponentToControl(Ref<ToggleViewControllerTargetComponent> target) {
        _toggleViewControllerTargetComponentList.push_back(std::move(target));
    }

protected:
    void Awake() override;

private:
    static const Registration registered;

    Ref<GameObject> _viewChildOrAnimator;
    std::string _animationName;
    std::vector<Ref<ToggleViewControllerTargetComponent>> _toggleViewControllerTargetComponentList;
};

} // namespace Ostwick::ApplicationCore
