#pragma once

#include "foundation/prelude.h"

namespace Zendra {
class Camera;
class Canvas;
class Toggle;
} // namespace Zendra

namespace Ostwick::ApplicationCore {

class ViewAnimator;

constexpr std::string_view ShowAnimation = "Show";
constexpr std::string_view HideAnimation = "Hide";

/// A node of the view tree, which follows the scene hierarchy. Each node takes a range of order planes, numbered in
/// pre-order over the nodes that are switched on, and a depth along its layer camera's view axis.
class ViewChild : public Scriptlet {
public:
    using AnimationCallback = Callback<std::string>;

    Callback<> OnUpdateOrderViewChildren;
    Callback<> OnUpdateOrderDepth;
    AnimationCallback onAnimationStart;
    AnimationCallback onAnimationEnd;
    /// With the name of the animation that another one cut short.
    AnimationCallback onAnimationInterrupt;

    const Ref<ViewAnimator>& GetViewAnimator() const { return _viewAnimator; }
    const std::vector<Ref<ViewChild>>& ViewChilds() const { return _viewChilds; }
    int CurrentOrderPlane() const { return _currentOrderPlane; }
    int OrderDepth() const { return _orderDepth; }
    float Far() const { return _far; }
    /// None while idle.
    const std::optional<std::string>& CurrentAnimation() const { return _currentAnimation; }
    Ref<Camera> GetCamera();
    /// Of the direct children.
    std::vector<Ref<Canvas>> GetCanvases() const;

    virtual void RebuildViewChildsList();
    void AddViewChild(const Ref<ViewChild>& viewChild);
    void RemoveViewChild(const Ref<ViewChild>& viewChild);
    Ref<ViewChild> GetParentViewChild() const;

    /// Measures from here up to the root, which then assigns the planes of the whole tree.
    void UpdateOrderViewChildren();
    /// Assigns the planes below this node.
    void UpdateOrderDepth();
    void UpdateOrderParentViewChildren();

    void RegisterOnAnimationStart(const AnimationCallback& callback) { onAnimationStart += callback; }
    void UnregisterOnAnimationStart(const AnimationCallback& callback) { onAnimationStart -= callback; }
    void RegisterOnAnimationEndOrInterrupt(const AnimationCallback& callback);
    void UnregisterOnAnimationEndOrInterrupt(const AnimationCallback& callback);

    void SetActiveToggleForDisableInteractable(bool state);
    /// Only false has an effect.
    void SetActiveViewChild(bool state);
    /// Switches the node on, and off again at the end of "Hide". Without an animator every animation ends at once, and
    /// all but "Show" switch the node off.
    virtual void PlayAnimation(std::string animationName, float elapsedTime, Callback<> onEndCallback,
                               Callback<> onCancelCallback);

protected:
    void OnEnable() override { UpdateOrderParentViewChildren(); }
    void OnDisable() override { UpdateOrderParentViewChildren(); }
    void OnDestroy() override;
    void OnTransformChildrenChanged() override { UpdateOrderViewChildren(); }

    /// Switches the node on, announces the animation and makes it the current one.
    void BeginAnimation(const std::string& animationName);

    Ref<ViewAnimator> _viewAnimator;
    std::vector<Ref<ViewChild>> _viewChilds;
    std::optional<std::string> _currentAnimation;

private:
    static const Registration registered;

    void FitLayerCameras() const;
    /// False for a part that has left for a layer.
    bool HoldsPlanesOf(const ViewChild& child) const;
    void EndAnimation(const std::string& animationName, const Callback<>& onEndCallback);
    /// Whether a play of another name has the node; one of the empty name counts as none.
    bool PlaysAnotherThan(std::string_view animationName) const {
        return _currentAnimation && !_currentAnimation->empty() && *_currentAnimation != animationName;
    }

    std::vector<Ref<Toggle>> _toggleForDisableInteractableInAnimationProcess;
    bool _ignoreDisableInHiddenState = false;
    int _orderDepth = 1;
    int _currentOrderPlane = 0;
    int _allChildrenOrderDepth = 0;
    int _allOrderDepth = 0;
    float _far = 0;
    Ref<Camera> _camera;
};

/// The entries that exist and whose own object is switched on.
std::vector<Ref<ViewChild>> SwitchedOn(const std::vector<Ref<ViewChild>>& viewChildren);

} // namespace Ostwick::ApplicationCore
