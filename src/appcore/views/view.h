#pragma once

#include "appcore/views/view_child.h"

namespace Ostwick::ApplicationCore {

class ApplicationViewManager;
class ViewLayer;

/// A screen. Once started it hands its parts, the configured view children, to its layer; it goes on playing their
/// animations and takes them with it when it is destroyed.
class View : public ViewChild {
public:
    /// The last animation that was played; it stays when that has ended. None before the first.
    const std::optional<std::string>& CurrentStateAnimationName() const { return _currentStateAnimationName; }
    /// None is the name only of a view that has played nothing.
    bool CurrentStateAnimationIsName(const std::optional<std::string>& animationName) const {
        return _currentStateAnimationName == animationName;
    }

    void RebuildViewChildsList() override {}
    /// Ends when its own animator and every part have. Another name played meanwhile interrupts it.
    void PlayAnimation(std::string animationName, float elapsedTime, Callback<> onEndCallback,
                       Callback<> onInterruptCallback) override;
    /// On its own animator alone.
    void PlayAnimationView(std::string animationName, float elapsedTime, Callback<> onEndCallback);
    /// Brings it to the front of its layer.
    void SetSiblingLast();

    void OnEnableLayer() { GetGameObject()->SetActive(true); }
    void OnDisableLayer() { GetGameObject()->SetActive(false); }

protected:
    void Start() override { StartCoroutine(JoinLayer()); }
    void OnDestroy() override;

private:
    class Play;

    static const Registration registered;

    Routine JoinLayer();

    std::string _layerName;
    bool _destroyAfterHide = false;
    Ref<ViewLayer> _layer;
    std::optional<std::string> _currentStateAnimationName;
};

/// A named layer: the parts of all the views on it are its children. Switching it switches those views.
class ViewLayer final : public View {
public:
    Ref<ApplicationViewManager> applicationViewManager;
    Callback<> OnEnableEvent;
    Callback<> OnDisableEvent;

    void SetActive(bool value) { GetGameObject()->SetActive(value); }
    void AddView(const Ref<View>& view);
    void RebuildViewChildsList() override {
        ViewChild::RebuildViewChildsList(); // NOLINT(bugprone-parent-virtual-call): not the view's empty one
    }

private:
    void Start() override {}
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Ostwick::ApplicationCore
