/*
 * Shows and hides views in answer to toggles and buttons. A toggle's change goes either straight
 * to its controller's Show or Hide, or to the toggle's group, which queues both so that the new
 * view waits for the old one. Show loads the views it lacks, adds them to the targets, links them
 * to the controller and then plays, and each step uses what the one before it stored. A button
 * finds the controller through the link on its target, or else plays on the target directly.
 * Completion travels back through callbacks, which unlock the button and move the group's queue
 * on.
 */
#include "appcore/controllers/view_controllers.h"

#include "appcore/animation/view_animator.h"
#include "appcore/variables/variables_storage_center.h"
#include "appcore/views/application_view_manager.h"

namespace Ostwick::ApplicationCore {
namespace {

/// Plays on the target's view child, or else its view animator. False when it has neither.
bool PlayOn(const GameObject& target, std::string_view name, float elapsedTime, const Callback<>& done) {
    // The same callback is passed twice, so a caller that counts completions hears of an
    // interrupted animation as well as a finished one. When the result is false `done` has not
    // been run, and the caller has to run it.
    if (const auto viewChild = target.GetComponent<ViewChild>())
        viewChild->PlayAnimation(std::string(name), elapsedTime, done, done);
    else if (const auto animator = target.GetComponent<ViewAnimator>())
        animator->PlayAnimation(std::string(name), elapsedTime, done, done);
    else
        return false;
    return true;
}

// An object without a view and without a parent has no siblings to be ordered among, so it stays
// where it is.
void BringToFront(const GameObject& target) {
    if (const auto view = target.GetComponent<View>())
        view->SetSiblingLast();
    else if (target.GetTransform()->Parent())
        target.GetTransform()->SetAsLastSibling();
}

// Without `askAnimator`, a target that has a view animator but no view child never counts as
// hidden, so a hide plays on it again. A plain object never counts as hidden either.
bool IsHidden(const GameObject& target, bool askAnimator) {
    if (const auto viewChild = target.GetComponent<ViewChild>()) {
        const auto view = viewChild.As<View>();
        return viewChild->CurrentAnimation() == HideAnimation ||
               (view && view->CurrentStateAnimationIsName(std::string(HideAnimation)));
    }
    const auto animator = askAnimator ? target.GetComponent<ViewAnimator>() : nullptr;
    return animator && animator->CurrentAnimationName() == HideAnimation;
}

const auto registeredTarget =
    Class<ToggleViewControllerTargetComponent>("Ostwick.ApplicationCore.ToggleViewControllerTargetComponent")
        .Field("toggleViewControllerComponent", &ToggleViewControllerTargetComponent::toggleViewControllerComponent);

} // namespace

const Registration ToggleViewControllerComponent::registered =
    Class<ToggleViewControllerComponent>("Ostwick.ApplicationCore.ToggleViewControllerComponent")
        .Field("_changeByOnEnableIgnoreInitialize", &ToggleViewControllerComponent::_changeByOnEnableIgnoreInitialize)
        .Field("_waitViewShownBeforeEnableInteractable",
               &ToggleViewControllerComponent::_waitViewShownBeforeEnableInteractable)
        .Field("_viewChildOrViewAnimatorTargets", &ToggleViewControllerComponent::_viewChildOrViewAnimatorTargets)
        .Field("_viewAssetKeys", &ToggleViewControllerComponent::_viewAssetKeys)
        .Field("_viewAssetKeysOnlyForClose", &ToggleViewControllerComponent::_viewAssetKeysOnlyForClose)
        .Field("_ifOnEnableToggleIsOnTrueThenSetElapsedTime",
               &ToggleViewControllerComponent::_ifOnEnableToggleIsOnTrueThenSetElapsedTime)
        .Field("_ifOnEnableToggleIsOnFalseThenSetElapsedTime",
               &ToggleViewControllerComponent::_ifOnEnableToggleIsOnFalseThenSetElapsedTime)
        .Property("ifOnEnableToggleIsOnTrueThenSetElapsedTime",
                  &ToggleViewControllerComponent::IfOnEnableToggleIsOnTrueThenSetElapsedTime)
        .Field("_waitViewAnimationEndOtherToggle", &ToggleViewControllerComponent::_waitViewAnimationEndOtherToggle)
        .Field("_buttonForAddControlViews", &ToggleViewControllerComponent::_buttonForAddControlViews)
        .State("_toggle", &ToggleViewControllerComponent::_toggle)
        .State("_instanceByAssetKeys", &ToggleViewControllerComponent::_instanceByAssetKeys)
        .State("_prefabByAssetKeys", &ToggleViewControllerComponent::_prefabByAssetKeys)
        .State("_isOn", &ToggleViewControllerComponent::_isOn)
        .State("_showingIsOn", &ToggleViewControllerComponent::_showingIsOn)
        .State("_viewInShowing", &ToggleViewControllerComponent::_viewInShowing)
        .State("_initialized", &ToggleViewControllerComponent::_initialized)
        .State("_needChange", &ToggleViewControllerComponent::_needChange)
        .Method("ToggleOnValueChanged", &ToggleViewControllerComponent::ToggleOnValueChanged)
        .Method("Show", &ToggleViewControllerComponent::Show)
        .Method("Hide", &ToggleViewControllerComponent::Hide)
        .Method("OnChanged", &ToggleViewControllerComponent::OnChanged)
        .Method("LoadAssets", &ToggleViewControllerComponent::LoadAssets)
        .Method("LoadAsset", &ToggleViewControllerComponent::LoadAsset)
        .Method("MakeInstances", &ToggleViewControllerComponent::MakeInstances)
        .Method("FirstInitialize", &ToggleViewControllerComponent::FirstInitialize)
        .Method("RemoveNullElements", &ToggleViewControllerComponent::RemoveNullElements)
        .Method("OnChangeToHide", &ToggleViewControllerComponent::OnChangeToHide);

const Registration BetterToggleGroup::registered =
    Class<BetterToggleGroup>("Ostwick.ApplicationCore.BetterToggleGroup")
        .State("_previousActiveToggleIndex", &BetterToggleGroup::_previousActiveToggleIndex)
        .State("_currentActiveToggleIndex", &BetterToggleGroup::_currentActiveToggleIndex)
        .State("_lastShowAnimation", &BetterToggleGroup::_lastShowAnimation)
        .State("_nextHideAnimation", &BetterToggleGroup::_nextHideAnimation)
        .State("_nextShowAnimation", &BetterToggleGroup::_nextShowAnimation)
        .State("_isRunning", &BetterToggleGroup::_isRunning)
        .Property("toggles", &BetterToggleGroup::Toggles)
        .Method("GetActiveToggle", &BetterToggleGroup::GetActiveToggle)
        .Method("UpdateStateToggles", &BetterToggleGroup::UpdateStateToggles)
        .Method("AddToHideAnimationQueue", &BetterToggleGroup::AddToHideAnimationQueue)
        .Method("AddToShowAnimationQueue", &BetterToggleGroup::AddToShowAnimationQueue)
        .Method("CheckForRun", &BetterToggleGroup::CheckForRun);

const Registration ButtonViewControllerComponent::registered =
    Class<ButtonViewControllerComponent>("Ostwick.ApplicationCore.ButtonViewControllerComponent")
        .Field("_viewChildOrAnimator", &ButtonViewControllerComponent::_viewChildOrAnimator)
        .Field("_animationName", &ButtonViewControllerComponent::_animationName)
        .Field("_toggleViewControllerTargetComponentList",
               &ButtonViewControllerComponent::_toggleViewControllerTargetComponentList)
        .State("_button", &ButtonViewControllerComponent::_button)
        .Method("OnClick", &ButtonViewControllerComponent::OnClick)
        .Method("AddToggleViewControllerTargetComponentToControl",
                &ButtonViewControllerComponent::AddToggleViewControllerTargetComponentToControl);

// The starting value is stored before the handler is attached. Later changes are compared with it,
// so the state the toggle wakes up in is not itself treated as a change.
void ToggleViewControllerComponent::Awake() {
    _toggle = GetComponent<Toggle>();
    _isOn = _toggle->IsOn();
    _toggle->onValueChanged += {this, &ToggleViewControllerComponent::ToggleOnValueChanged};
}

// On the first enable `_initialized` is still false, so the state is applied only if
// `_changeByOnEnableIgnoreInitialize` is set. After a first Show, enabling again re-applies it.
// Controllers that wait for other toggles leave this to the group's own OnEnable.
void ToggleViewControllerComponent::OnEnable() {
    _needChange = !_waitViewAnimationEndOtherToggle && (_initialized || _changeByOnEnableIgnoreInitialize);
}

void ToggleViewControllerComponent::Update() {
    if (!_needChange)
        return;
    const bool on = _toggle->IsOn();
    OnChanged(on, on ? _ifOnEnableToggleIsOnTrueThenSetElapsedTime : _ifOnEnableToggleIsOnFalseThenSetElapsedTime,
              true);
    // Cleared once applied, so that a re-apply that failed is tried again in the next frame.
    _needChange = false;
}

// A value equal to `_isOn` has been dealt with already, which ends the loop when Hide turns the
// toggle off itself. Turning off is also ignored while a show is under way, if the controller is
// set to wait for it.
void ToggleViewControllerComponent::ToggleOnValueChanged(bool newValue) {
    if (IsDestroyed() || newValue == _isOn || (!newValue && _waitViewShownBeforeEnableInteractable && _viewInShowing))
        return;
    _isOn = newValue;
    // Turning on locks the toggle. Turning off unlocks it at once, unless the controller waits for
    // its view; then it stays locked until the callback in Hide unlocks it.
    _toggle->SetInteractable(!newValue && !_waitViewShownBeforeEnableInteractable);
    RemoveNullElements();
    OnChanged(newValue, 0, false);
}

// The group is not given `newValue`, because it reads the state of its toggles itself. A waiting
// controller must therefore be in a BetterToggleGroup if it is in a group at all.
void ToggleViewControllerComponent::OnChanged(bool newValue, float elapsedTime, bool onEnable) {
    if (_toggle->Group() && _waitViewAnimationEndOtherToggle)
        _toggle->Group().Cast<BetterToggleGroup>()->UpdateStateToggles(elapsedTime, onEnable);
    else if (newValue)
        Show(nullptr, elapsedTime);
    else
        Hide(nullptr, elapsedTime);
}

// The callbacks are built from the last step to the first: load, make targets, initialize, play.
// Initializing has to follow MakeInstances, or freshly loaded views would get neither the link nor
// the animation handler. The toggle is not turned on here.
void ToggleViewControllerComponent::Show(Callback<> onEnd, float elapsedTime) {
    _viewInShowing = true;
    const Callback<> onShown{this, [this, onEnd] {
                                 _viewInShowing = false;
                                 onEnd();
                             }};
    const Callback<> play{this, [=, this] {
                              FirstInitialize();
                              Play(true, elapsedTime, onShown);
                          }};
    LoadAssets({this, [this, play] { MakeInstances(play); }});
}

// The toggle is turned off before Play, which records its state in `_showingIsOn`. If it was still
// on, this raises its change event, and ToggleOnValueChanged runs before the next line.
void ToggleViewControllerComponent::Hide(Callback<> onEnd, float elapsedTime) {
    _toggle->SetIsOn(false);
    Play(false, elapsedTime, {this, [this, onEnd] {
                                  // If Play has run again with the toggle on before this hide
                                  // ended, `_showingIsOn` is true by now and the toggle stays
                                  // locked for that newer show.
                                  if (_toggle && !_showingIsOn)
                                      _toggle->SetInteractable(true);
                                  onEnd();
                              }});
}

void ToggleViewControllerComponent::LoadAsset(const std::string& assetKey,
                                              const Callback<Ref<GameObject>>& callback) const {
    ApplicationViewManager::GetOrLoadView(
        assetKey, [callback](const Ref<View>& view) { callback(view ? view->GetGameObject() : nullptr); });
}

namespace {

/// The keys whose entry is missing, in order. A key that had one whose object is gone asks for initializing again.
std::vector<std::string> Missing(const std::vector<std::string>& keys, std::map<std::string, Ref<GameObject>>& entries,
                                 bool& initialized) {
    // The entries are created here but not filled, so a key listed twice is returned twice, and a
    // key whose load failed is returned again on the next call.
    std::vector<std::string> missing;
    for (const std::string& key : keys) {
        const auto [entry, isNew] = entries.try_emplace(key);
        if (entry->second)
            continue;
        // An entry that existed but is empty means that the object was destroyed or never loaded.
        // Its replacement has no handler or link yet, so FirstInitialize has to run again.
        if (!isNew)
            initialized = false;
        missing.push_back(key);
    }
    return missing;
}

} // namespace

void ToggleViewControllerComponent::LoadAssets(Callback<> onEnd) {
    LoadQueued(Missing(_viewAssetKeys, _prefabByAssetKeys, _initialized), 0, std::move(onEnd));
}

// Each load starts the next one from its callback, so `index` advances one key at a time. A failed
// load stores an empty entry and the chain goes on. If the controller is destroyed meanwhile, the
// chain stops and `onEnd` is not run.
void ToggleViewControllerComponent::LoadQueued(std::vector<std::string> keys, size_t index, Callback<> onEnd) {
    if (IsDestroyed())
        return;
    if (index >= keys.size())
        return onEnd();
    const std::string& key = keys[index];
    // `key` refers into `keys`, which may be gone when the load ends. Capturing by copy gives the
    // callback its own string.
    LoadAsset(key, {this, [=, this](const Ref<GameObject>& view) {
                        _prefabByAssetKeys[key] = view;
                        LoadQueued(keys, index + 1, onEnd);
                    }});
}

// The loaded object itself becomes the target; no copy is made. A failed load adds an empty
// target, which Play skips and RemoveNullElements later drops.
void ToggleViewControllerComponent::MakeInstances(const Callback<>& onEnd) {
    for (const std::string& key : Missing(_viewAssetKeys, _instanceByAssetKeys, _initialized)) {
        const Ref<GameObject> instance = _prefabByAssetKeys[key];
        _instanceByAssetKeys[key] = instance;
        _viewChildOrViewAnimatorTargets.push_back(instance);
    }
    onEnd();
}

// Runs `onCompleted` once, after the last target reports back. With a view child and a plain
// object the count goes from 1 to 2, then to 3 and straight back to 2 for the plain object; the
// closing `done()` makes it 1, and the end of the view child's animation makes it 0. Without
// targets it completes before returning.
void ToggleViewControllerComponent::Play(bool show, float elapsedTime, const Callback<>& onCompleted) {
    _showingIsOn = _toggle->IsOn();
    // One more than the targets, so that it cannot run out while they are still being started.
    const auto waiting = std::make_shared<int>(1);
    const Callback<> done = [waiting, onCompleted] {
        if (--*waiting == 0)
            onCompleted();
    };
    // Targets that are already hidden are skipped before they are counted, so a hide neither
    // replays on them nor waits for them.
    const auto play = [&](const Ref<GameObject>& target, bool closesOnly) {
        if (!target || (!show && IsHidden(*target, closesOnly)))
            return;
        if (show)
            BringToFront(*target);
        ++*waiting;
        if (!PlayOn(*target, show ? ShowAnimation : HideAnimation, elapsedTime, done)) {
            target->SetActive(show);
            done();
        }
    };
    // The list is copied because starting an animation can run callbacks, and those may change the
    // targets during the loop.
    for (const Ref<GameObject>& target : std::vector(_viewChildOrViewAnimatorTargets))
        play(target, false);
    // These objects are looked up again at each hide and are not kept, so a variable that has
    // since been set to another object closes that one.
    for (const std::string& key : show ? std::vector<std::string>() : _viewAssetKeysOnlyForClose)
        play(VariablesStorageCenter::GetGameObject(key), true);
    done();
}

void ToggleViewControllerComponent::StopFollowingTargets() {
    for (const Ref<GameObject>& target : _viewChildOrViewAnimatorTargets) {
        if (const auto viewChild = target ? target->GetComponent<ViewChild>() : nullptr)
            viewChild->UnregisterOnAnimationStart({this, &ToggleViewControllerComponent::OnChangeToHide});
    }
}

// Runs its body once, until Missing clears `_initialized` because a view has to be replaced.
void ToggleViewControllerComponent::FirstInitialize() {
    if (std::exchange(_initialized, true))
        return;
    // On a repeated run the surviving targets still have the handler. Removing it first keeps them
    // from calling OnChangeToHide twice per animation.
    StopFollowingTargets();
    for (const Ref<GameObject>& target : _viewChildOrViewAnimatorTargets) {
        const auto viewChild = target ? target->GetComponent<ViewChild>() : nullptr;
        if (!viewChild)
            continue;
        viewChild->RegisterOnAnimationStart({this, &ToggleViewControllerComponent::OnChangeToHide});
        // A target has a single link, so when two controllers share a target, the one that
        // initialized last is the one a button reaches.
        const auto link = target->GetOrAddComponent<ToggleViewControllerTargetComponent>();
        link->toggleViewControllerComponent = this;
        if (_buttonForAddControlViews)
            _buttonForAddControlViews->AddToggleViewControllerTargetComponentToControl(link);
    }
}

// Turning the toggle off without notifying keeps a hide that is already starting from asking for
// another one. `_isOn` is updated along with it, so that turning the toggle on later is seen as a
// change. Any animation start, "Show" included, locks the toggle.
void ToggleViewControllerComponent::OnChangeToHide(const std::string& animationName) {
    if (animationName == HideAnimation) {
        _toggle->SetIsOnWithoutNotify(false);
        _isOn = _toggle->IsOn();
    }
    _toggle->SetInteractable(false);
}

void BetterToggleGroup::OnEnable() {
    ToggleGroup::OnEnable();
    StartCoroutine(ShowActiveNextFrame());
}

// Passing true for `onEnable` makes the group show its active toggle even if that was the last one
// shown, which is the case when the group is enabled again.
Routine BetterToggleGroup::ShowActiveNextFrame() {
    co_await NextFrame();
    if (const int index = IndexOfActive(); index != none)
        UpdateStateToggles(ControllerAt(index)->IfOnEnableToggleIsOnTrueThenSetElapsedTime(), true);
}

int BetterToggleGroup::IndexOfActive() const {
    const auto toggles = Toggles();
    const auto active = std::ranges::find_if(toggles, [](const Ref<Toggle>& toggle) { return toggle->IsOn(); });
    return active == toggles.end() ? none : static_cast<int>(active - toggles.begin());
}

// Gives the toggle found by the last UpdateStateToggles, not a fresh search, so it can lag behind
// a change that has not reached the group.
Ref<Toggle> BetterToggleGroup::GetActiveToggle() const {
    const auto toggles = Toggles();
    return _currentActiveToggleIndex == none ? nullptr : At(toggles, _currentActiveToggleIndex);
}

Ref<ToggleViewControllerComponent> BetterToggleGroup::ControllerAt(int index) const {
    const auto toggles = Toggles();
    const auto controller = At(toggles, index)->GetComponent<ToggleViewControllerComponent>();
    if (!controller)
        throw InvalidOperationError(fmt::format("The toggle \"{}\" has no view controller.", toggles[index]->Name()));
    return controller;
}

// A switch can bring a call from the toggle turned off and another from the one turned on. The
// first call that finds the new index does the work, and the other sees an unchanged index and
// returns. With no toggle on, the previous index is kept.
void BetterToggleGroup::UpdateStateToggles(float elapsedTime, bool onEnable) {
    const int index = _currentActiveToggleIndex = IndexOfActive();
    if (index == none || (index == _previousActiveToggleIndex && !onEnable))
        return;
    const int previous = _previousActiveToggleIndex;
    // The view to hide is the last one whose show began, which may not be the previous index. If
    // toggle 1 was chosen while 0 was still hiding and then 2 is chosen, 1 has never been shown
    // and is simply replaced in the queue.
    if (previous != none && previous != index)
        AddToHideAnimationQueue(_lastShowAnimation ? _lastShowAnimation : ControllerAt(previous), elapsedTime);
    const auto shown = ControllerAt(index);
    // Set before the show runs the queue: hiding turns a toggle off, which comes back here.
    _previousActiveToggleIndex = index;
    AddToShowAnimationQueue(shown, elapsedTime);
}

void BetterToggleGroup::AddToHideAnimationQueue(Ref<ToggleViewControllerComponent> controller, float elapsedTime) {
    _nextHideAnimation = std::move(controller);
    CheckForRun(true, elapsedTime);
}

void BetterToggleGroup::AddToShowAnimationQueue(Ref<ToggleViewControllerComponent> controller, float elapsedTime) {
    _nextShowAnimation = std::move(controller);
    CheckForRun(true, elapsedTime);
}

// `first` marks a new request, which must not interrupt a running change; false continues the
// queue after a show. In a switch from A to B, queueing A's hide finds nothing to show, so the run
// ends with A still stored. Queueing B then finds both, hides A and shows B when that ends.
void BetterToggleGroup::CheckForRun(bool first, float elapsedTime) {
    if (_isRunning && first)
        return;
    _isRunning = true;
    // Hiding what is about to be shown again would turn its toggle off.
    if (_nextHideAnimation == _nextShowAnimation)
        _nextHideAnimation = nullptr;
    if (_nextHideAnimation && _nextShowAnimation)
        std::exchange(_nextHideAnimation, nullptr)->Hide({this, [=, this] { ShowQueued(elapsedTime); }}, elapsedTime);
    else
        ShowQueued(elapsedTime);
}

void BetterToggleGroup::ShowQueued(float elapsedTime) {
    if (!_nextShowAnimation) {
        _isRunning = false;
        return;
    }
    const auto shown = std::exchange(_nextShowAnimation, nullptr);
    // Stored before Show starts, so that a switch requested during the show queues this view to be
    // hidden.
    _lastShowAnimation = shown;
    // Requests that arrived during the show are picked up here, and they play from elapsed time 0.
    shown->Show({this, [this] { CheckForRun(false, 0); }}, elapsedTime);
}

Callback<> ButtonController::LockButton() {
    _button->SetInteractable(false);
    return [button = _button] {
        if (button)
            button->SetInteractable(true);
    };
}

void ButtonViewControllerComponent::Awake() {
    // The base sets `_button`, which the handler below copies, so it has to run first.
    ButtonController::Awake();
    if (const auto view = _viewChildOrAnimator ? _viewChildOrAnimator->GetComponent<View>() : nullptr) {
        view->RegisterOnAnimationStart([button = _button](const std::string& name) {
            if (name == ShowAnimation && button)
                button->SetInteractable(true);
        });
    }
}

// The button stays locked until the target's own animation or controller reports its end.
void ButtonViewControllerComponent::OnClick() {
    const Ref<GameObject> target = _viewChildOrAnimator;
    if (!target)
        return;
    const Callback<> done = LockButton();
    const auto link = target->GetComponent<ToggleViewControllerTargetComponent>();
    const bool show = _animationName == ShowAnimation;
    // Animation names other than "Show" and "Hide" have no counterpart in the controller, so they
    // play on the target directly even when it has a link.
    if (!link || !link->toggleViewControllerComponent || (!show && _animationName != HideAnimation)) {
        if (!PlayOn(*target, _animationName, 0, done))
            done();
        return;
    }
    const auto change = show ? &ToggleViewControllerComponent::Show : &ToggleViewControllerComponent::Hide;
    (*Ref(link->toggleViewControllerComponent).*change)(done, 0);
    // Showing can initialize a controller, which may add links to this very list, so the loop runs
    // over a copy. The other controllers get no callback, and the button does not wait for them.
    for (const auto& other : std::vector(_toggleViewControllerTargetComponentList)) {
        if (const auto controller = other ? other->toggleViewControllerComponent : nullptr)
            (*controller.*change)(nullptr, 0);
    }
}

} // namespace Ostwick::ApplicationCore
