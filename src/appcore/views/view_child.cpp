#include "appcore/views/view_child.h"

#include "appcore/animation/view_animator.h"
#include "appcore/cameras/environment_camera.h"
#include "appcore/views/view_layout.h"
#include "engine/ui/canvas.h"
#include "engine/ui/toggle.h"

namespace Ostwick::ApplicationCore {

const Registration ViewChild::registered =
    Class<ViewChild>("Ostwick.ApplicationCore.ViewChild")
        .Field("_toggleForDisableInteractableInAnimationProcess",
               &ViewChild::_toggleForDisableInteractableInAnimationProcess)
        .Field("_ignoreDisableInHiddenState", &ViewChild::_ignoreDisableInHiddenState)
        .Field("_viewAnimator", &ViewChild::_viewAnimator)
        .Field("_viewChilds", &ViewChild::_viewChilds)
        .Field("_orderDepth", &ViewChild::_orderDepth)
        .Field("_currentOrderPlane", &ViewChild::_currentOrderPlane)
        .Field("_allChildrenOrderDepth", &ViewChild::_allChildrenOrderDepth)
        .Field("_allOrderDepth", &ViewChild::_allOrderDepth)
        .Field("_far", &ViewChild::_far)
        .State("OnUpdateOrderViewChildren", &ViewChild::OnUpdateOrderViewChildren)
        .State("OnUpdateOrderDepth", &ViewChild::OnUpdateOrderDepth)
        .State("_camera", &ViewChild::_camera)
        .State("onAnimationStart", &ViewChild::onAnimationStart)
        .State("onAnimationEnd", &ViewChild::onAnimationEnd)
        .State("onAnimationInterrupt", &ViewChild::onAnimationInterrupt)
        .State("_currentAnimation", &ViewChild::_currentAnimation)
        .Property("viewAnimator", &ViewChild::GetViewAnimator)
        .Property("viewChilds", &ViewChild::ViewChilds)
        .Property("currentOrderPlane", &ViewChild::CurrentOrderPlane)
        .Property("orderDepth", &ViewChild::OrderDepth)
        .Property("far", &ViewChild::Far)
        .Property("currentAnimation", &ViewChild::CurrentAnimation)
        .Property("camera", &ViewChild::GetCamera)
        .Method("GetCanvases", &ViewChild::GetCanvases)
        .Method("RebuildViewChildsList", &ViewChild::RebuildViewChildsList)
        .Method("AddViewChild", &ViewChild::AddViewChild)
        .Method("RemoveViewChild", &ViewChild::RemoveViewChild)
        .Method("GetParentViewChild", &ViewChild::GetParentViewChild)
        .Method("UpdateOrderViewChildren", &ViewChild::UpdateOrderViewChildren)
        .Method("UpdateOrderDepth", &ViewChild::UpdateOrderDepth)
        .Method("UpdateOrderParentViewChildren", &ViewChild::UpdateOrderParentViewChildren)
        .Method("RegisterOnAnimationStart", &ViewChild::RegisterOnAnimationStart)
        .Method("UnregisterOnAnimationStart", &ViewChild::UnregisterOnAnimationStart)
        .Method("RegisterOnAnimationEndOrInterrupt", &ViewChild::RegisterOnAnimationEndOrInterrupt)
        .Method("UnregisterOnAnimationEndOrInterrupt", &ViewChild::UnregisterOnAnimationEndOrInterrupt)
        .Method("SetActiveToggleForDisableInteractable", &ViewChild::SetActiveToggleForDisableInteractable)
        .Method("SetActiveViewChild", &ViewChild::SetActiveViewChild)
        .Method("PlayAnimation", &ViewChild::PlayAnimation);

std::vector<Ref<ViewChild>> SwitchedOn(const std::vector<Ref<ViewChild>>& viewChildren) {
    std::vector<Ref<ViewChild>> active;
    std::ranges::copy_if(viewChildren, std::back_inserter(active),
                         [](const Ref<ViewChild>& child) { return child && child->GetGameObject()->ActiveSelf(); });
    return active;
}

namespace {

template <class T>
std::vector<Ref<T>> OnDirectChildren(const Component& parent) {
    std::vector<Ref<T>> found;
    for (const Ref<Transform>& child : parent.GetTransform()->Children()) {
        if (auto component = child->GetComponent<T>())
            found.push_back(std::move(component));
    }
    return found;
}

} // namespace

Ref<Camera> ViewChild::GetCamera() {
    if (!_camera)
        _camera = GetComponentInChildren<Camera>();
    return _camera;
}

std::vector<Ref<Canvas>> ViewChild::GetCanvases() const {
    return OnDirectChildren<Canvas>(*this);
}

void ViewChild::RebuildViewChildsList() {
    _viewChilds = OnDirectChildren<ViewChild>(*this);
}

void ViewChild::AddViewChild(const Ref<ViewChild>& viewChild) {
    if (std::ranges::find(_viewChilds, viewChild) == _viewChilds.end())
        _viewChilds.push_back(viewChild);
    viewChild->GetTransform()->SetParent(GetTransform(), false);
    UpdateOrderViewChildren();
}

void ViewChild::RemoveViewChild(const Ref<ViewChild>& viewChild) {
    std::erase(_viewChilds, Ref(viewChild));
    UpdateOrderViewChildren();
}

Ref<ViewChild> ViewChild::GetParentViewChild() const {
    const Ref<Transform>& parent = GetTransform()->Parent();
    return parent ? parent->GetComponentInParent<ViewChild>() : nullptr;
}

void ViewChild::OnDestroy() {
    if (const Ref<ViewChild> parent = GetParentViewChild())
        parent->RemoveViewChild(this);
}

void ViewChild::UpdateOrderParentViewChildren() {
    if (const Ref<ViewChild> parent = GetParentViewChild())
        parent->UpdateOrderViewChildren();
}

/// With the depth of the previous update.
void ViewChild::FitLayerCameras() const {
    constexpr float minNearPlane = 0.01f;
    for (const Ref<UICamera>& marker : OnDirectChildren<UICamera>(*this)) {
        Camera& camera = *marker->GetCamera();
        camera.nearClipPlane = std::max(camera.nearClipPlane, minNearPlane);
        camera.farClipPlane = _far;
    }
}

bool ViewChild::HoldsPlanesOf(const ViewChild& child) const {
    // A view's parts that have moved onto a layer get their planes there.
    return &child != this && child.GetTransform()->IsChildOf(GetTransform());
}

void ViewChild::UpdateOrderViewChildren() {
    RebuildViewChildsList();
    FitLayerCameras();
    GetGameObject()->GetOrAddComponent<UpdateOrderViewChildOverrideComponent>()->UpdateOrderViewChildren(this);

    _allChildrenOrderDepth = 0;
    if (!_viewChilds.empty())
        _far = 0;
    for (const Ref<ViewChild>& child : SwitchedOn(_viewChilds)) {
        _far += child->_far;
        // Relative to this node, until the root assigns the planes of the whole tree.
        if (HoldsPlanesOf(*child))
            child->_currentOrderPlane = Math::WrappingAdd(_allChildrenOrderDepth, _orderDepth);
        _allChildrenOrderDepth = Math::WrappingAdd(_allChildrenOrderDepth, child->_allOrderDepth);
    }
    _allOrderDepth = Math::WrappingAdd(_orderDepth, _allChildrenOrderDepth);

    if (const Ref<ViewChild> parent = GetParentViewChild())
        parent->UpdateOrderViewChildren();
    else
        UpdateOrderDepth();
    OnUpdateOrderViewChildren();
}

void ViewChild::UpdateOrderDepth() {
    _allChildrenOrderDepth = 0;
    RebuildViewChildsList();
    const int firstChildPlane = Math::WrappingAdd(_currentOrderPlane, _orderDepth);
    for (const Ref<ViewChild>& child : SwitchedOn(_viewChilds)) {
        if (!HoldsPlanesOf(*child))
            continue;
        child->_currentOrderPlane = Math::WrappingAdd(firstChildPlane, _allChildrenOrderDepth);
        child->UpdateOrderDepth();
        _allChildrenOrderDepth = Math::WrappingAdd(_allChildrenOrderDepth, child->_allOrderDepth);
    }
    _allOrderDepth = Math::WrappingAdd(_orderDepth, _allChildrenOrderDepth);
    OnUpdateOrderDepth();
}

void ViewChild::RegisterOnAnimationEndOrInterrupt(const AnimationCallback& callback) {
    onAnimationEnd += callback;
    onAnimationInterrupt += callback;
}

void ViewChild::UnregisterOnAnimationEndOrInterrupt(const AnimationCallback& callback) {
    onAnimationEnd -= callback;
    onAnimationInterrupt -= callback;
}

void ViewChild::SetActiveToggleForDisableInteractable(bool state) {
    for (const Ref<Toggle>& toggle : _toggleForDisableInteractableInAnimationProcess) {
        // An empty entry must not keep the node from playing.
        if (toggle)
            toggle->SetInteractable(state);
    }
}

void ViewChild::SetActiveViewChild(bool state) {
    if (!state && !_ignoreDisableInHiddenState && !IsDestroyed())
        GetGameObject()->SetActive(false);
}

void ViewChild::BeginAnimation(const std::string& animationName) {
    GetGameObject()->SetActive(true);
    onAnimationStart(animationName);
    if (PlaysAnotherThan(animationName))
        onAnimationInterrupt(std::string(*_currentAnimation));
    _currentAnimation = animationName;
}

void ViewChild::PlayAnimation(std::string animationName, float elapsedTime, Callback<> onEndCallback,
                              Callback<> onCancelCallback) {
    SetActiveToggleForDisableInteractable(false);
    BeginAnimation(animationName);
    const Callback<> end{this, [=, this] { EndAnimation(animationName, onEndCallback); }};
    if (_viewAnimator)
        return _viewAnimator->PlayAnimation(animationName, elapsedTime, end, std::move(onCancelCallback));
    if (animationName != ShowAnimation)
        SetActiveViewChild(false);
    end();
    SetActiveToggleForDisableInteractable(true);
}

void ViewChild::EndAnimation(const std::string& animationName, const Callback<>& onEndCallback) {
    onAnimationEnd(animationName);
    onEndCallback();
    // A callback may have started another animation, which now has the node.
    if (PlaysAnotherThan(animationName))
        return;
    if (_currentAnimation == HideAnimation)
        SetActiveViewChild(false);
    _currentAnimation.reset();
    SetActiveToggleForDisableInteractable(true);
}

} // namespace Ostwick::ApplicationCore
