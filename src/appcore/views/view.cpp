#include "appcore/views/view.h"

#include "appcore/animation/view_animator.h"
#include "appcore/views/application_view_manager.h"

namespace Ostwick::ApplicationCore {
namespace {

const auto registeredLayer = Class<ViewLayer>("Ostwick.ApplicationCore.ViewLayer")
                                 .Field("applicationViewManager", &ViewLayer::applicationViewManager)
                                 .State("OnEnableEvent", &ViewLayer::OnEnableEvent)
                                 .State("OnDisableEvent", &ViewLayer::OnDisableEvent)
                                 .Method("SetActive", &ViewLayer::SetActive)
                                 .Method("AddView", &ViewLayer::AddView);

} // namespace

const Registration View::registered = Class<View>("Ostwick.ApplicationCore.View")
                                          .Field("_layerName", &View::_layerName)
                                          .Field("_destroyAfterHide", &View::_destroyAfterHide)
                                          .State("_layer", &View::_layer)
                                          .State("_currentStateAnimationName", &View::_currentStateAnimationName)
                                          .Property("currentStateAnimationName", &View::CurrentStateAnimationName)
                                          .Method("OnEnableLayer", &View::OnEnableLayer)
                                          .Method("OnDisableLayer", &View::OnDisableLayer)
                                          .Method("CurrentStateAnimationIsName", &View::CurrentStateAnimationIsName)
                                          .Method("PlayAnimationView", &View::PlayAnimationView)
                                          .Method("SetSiblingLast", &View::SetSiblingLast);

/// One animation of a view, from its start until all that it waits for has ended or another name interrupts it.
class View::Play final : public Object {
public:
    Play(View& view, std::string name, Callback<> onEnd, Callback<> onInterrupt)
        : _view(&view), _name(std::move(name)), _onEnd(std::move(onEnd)), _onInterrupt(std::move(onInterrupt)) {
        view.onAnimationInterrupt += {this, &Play::OnInterrupted};
    }

    /// The play waits for this to be called.
    Callback<> AddStep() {
        ++_waitCount;
        return {this, &Play::Step};
    }

private:
    /// False when it is over already.
    bool Close() {
        _view->onAnimationInterrupt -= {this, &Play::OnInterrupted};
        return !std::exchange(_isOver, true) && _view;
    }

    void OnInterrupted(const std::string& name) {
        if (name == _name && Close())
            _onInterrupt();
    }

    void Step() {
        if (--_waitCount != 0 || !Close())
            return;
        _view->_currentAnimation.reset();
        _view->onAnimationEnd(_name);
        _onEnd();
        if (!_view || _name != HideAnimation || _view->_currentStateAnimationName != _name)
            return;
        if (_view->_destroyAfterHide)
            Destroy(_view->GetGameObject());
        else
            _view->SetActiveViewChild(false);
    }

    Ref<View> _view;
    std::string _name;
    Callback<> _onEnd;
    Callback<> _onInterrupt;
    int _waitCount = 0;
    bool _isOver = false;
};

void View::PlayAnimation(std::string animationName, float elapsedTime, Callback<> onEndCallback,
                         Callback<> onInterruptCallback) {
    BeginAnimation(animationName);
    const auto play = New<Play>(*this, animationName, std::move(onEndCallback), std::move(onInterruptCallback));
    _currentStateAnimationName = animationName;

    // Counted first, so that parts which end at once cannot end the play.
    const Callback<> ownStep = play->AddStep();
    for (const Ref<ViewChild>& part : std::vector(_viewChilds)) {
        if (part)
            part->PlayAnimation(animationName, elapsedTime, play->AddStep(), nullptr);
    }
    PlayAnimationView(std::move(animationName), elapsedTime, ownStep);
}

void View::PlayAnimationView(std::string animationName, float elapsedTime, Callback<> onEndCallback) {
    if (_viewAnimator)
        _viewAnimator->PlayAnimation(std::move(animationName), elapsedTime, std::move(onEndCallback), nullptr);
    else
        onEndCallback();
}

void View::SetSiblingLast() {
    std::vector<Ref<ViewChild>> moved = _viewChilds;
    moved.emplace(moved.begin(), this);
    for (const Ref<ViewChild>& node : moved) {
        if (node && node->GetTransform()->Parent())
            node->GetTransform()->SetAsLastSibling();
    }
}

Routine View::JoinLayer() {
    do {
        co_await NextFrame();
    } while (!ApplicationViewManager::Instance());
    const Ref<ViewLayer> layer = ApplicationViewManager::GetLayer(_layerName);
    if (!layer || !layer->applicationViewManager)
        throw InvalidOperationError(fmt::format(R"(The view "{}" finds no usable layer "{}".)", Name(), _layerName));
    _layer = layer;
    layer->AddView(this);
    layer->OnDisableEvent += {this, &View::OnDisableLayer};
    layer->OnEnableEvent += {this, &View::OnEnableLayer};
}

void View::OnDestroy() {
    ViewChild::OnDestroy();
    if (_layer) {
        _layer->OnDisableEvent -= {this, &View::OnDisableLayer};
        _layer->OnEnableEvent -= {this, &View::OnEnableLayer};
    }
    for (const Ref<ViewChild>& part : _viewChilds) {
        if (part)
            Destroy(part->GetGameObject());
    }
}

void ViewLayer::AddView(const Ref<View>& view) {
    for (const Ref<ViewChild>& part : std::vector(view->ViewChilds()))
        AddViewChild(part);
    // Once more, since a camera takes the depth of the update before.
    UpdateOrderViewChildren();
    view->GetTransform()->SetParent(applicationViewManager->ViewsContainer(), false);
}

void ViewLayer::OnEnable() {
    View::OnEnable();
    OnEnableEvent();
}

void ViewLayer::OnDisable() {
    View::OnDisable();
    OnDisableEvent();
}

} // namespace Ostwick::ApplicationCore
