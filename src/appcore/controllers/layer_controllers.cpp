#include "appcore/controllers/view_controllers.h"
#include "appcore/views/application_view_manager.h"
#include "ui/layout/rect_transform_extensions.h"

namespace Ostwick::ApplicationCore {
namespace {

/// `done` runs for each layer whose play ends or is interrupted. Tells whether any of the names is a layer's.
bool PlayOnLayers(std::vector<std::string> names, std::string_view animationName, const Callback<>& done) {
    bool found = false;
    for (const std::string& name : names) {
        if (const Ref<ViewLayer> layer = ApplicationViewManager::GetLayer(name)) {
            found = true;
            layer->PlayAnimation(std::string(animationName), 0, done, done);
        }
    }
    return found;
}

/// Plays an animation on named layers; its button is locked until the first of them is done.
class ButtonViewLayerControllerComponent final : public ButtonController {
public:
    void OnClick() override {
        const Callback<> unlock = LockButton();
        if (!PlayOnLayers(_viewLayers, _animationName, unlock))
            unlock();
    }

private:
    static const Registration registered;

    std::vector<std::string> _viewLayers;
    std::string _animationName;
};

const Registration ButtonViewLayerControllerComponent::registered =
    Class<ButtonViewLayerControllerComponent>("Ostwick.ApplicationCore.ButtonViewLayerControllerComponent")
        .Field("_viewLayers", &ButtonViewLayerControllerComponent::_viewLayers)
        .Field("_animationName", &ButtonViewLayerControllerComponent::_animationName)
        .State("_button", &ButtonViewLayerControllerComponent::_button)
        .Method("OnClick", &ButtonViewLayerControllerComponent::OnClick);

/// Base of the components that open something while the toggle on their object is on.
class ToggleController : public Scriptlet {
public:
    virtual void Open() = 0;
    virtual void Close() = 0;
    void ToggleOnValueChanged(bool newValue) { newValue ? Open() : Close(); }

protected:
    Ref<Toggle> _toggle;

private:
    void Awake() final {
        _toggle = GetComponent<Toggle>();
        _toggle->onValueChanged += {this, &ToggleController::ToggleOnValueChanged};
    }
};

class ToggleViewLayerController final : public ToggleController {
public:
    void Open() override { PlayOnLayers(_layers, ShowAnimation, nullptr); }
    void Close() override { PlayOnLayers(_layers, HideAnimation, nullptr); }

private:
    static const Registration registered;

    std::vector<std::string> _layers;
};

const Registration ToggleViewLayerController::registered =
    Class<ToggleViewLayerController>("Ostwick.ApplicationCore.ToggleViewLayerController")
        .Field("_layers", &ToggleViewLayerController::_layers)
        .State("_toggle", &ToggleViewLayerController::_toggle);

/// Keeps copies of its templates under a container.
class ToggleViewController final : public ToggleController {
public:
    void LoadAssets(const Callback<>& onEnd) {
        for (const Ref<GameObject>& prefab : std::vector(_prefabs))
            _instances.push_back(Instantiate(prefab, _container));
        onEnd();
    }

    void Open() override {
        LoadAssets([] { Log::Info("Completed"); });
    }

    void Close() override {
        for (const Ref<GameObject>& instance : std::exchange(_instances, {}))
            Destroy(instance);
    }

private:
    static const Registration registered;

    std::vector<Ref<GameObject>> _prefabs;
    Ref<Transform> _container;
    std::vector<Ref<GameObject>> _instances;
};

const Registration ToggleViewController::registered =
    Class<ToggleViewController>("Ostwick.ApplicationCore.ToggleViewController")
        .Field("_prefabs", &ToggleViewController::_prefabs)
        .Field("_container", &ToggleViewController::_container)
        .State("_instances", &ToggleViewController::_instances)
        .State("_toggle", &ToggleViewController::_toggle)
        .Method("LoadAssets", &ToggleViewController::LoadAssets);

class SetOffToggleOnDisable final : public Scriptlet {
    static const Registration registered;

    void Awake() override { _toggle = GetComponent<Toggle>(); }
    void OnDisable() override { _toggle->SetIsOnWithoutNotify(false); }

    Ref<Toggle> _toggle;
};

const Registration SetOffToggleOnDisable::registered =
    Class<SetOffToggleOnDisable>("Ostwick.ApplicationCore.SetOffToggleOnDisable")
        .State("_toggle", &SetOffToggleOnDisable::_toggle);

/// Takes the widest of the widths reported to it in each frame.
class RectTransform_SetWidthTarget final : public Scriptlet {
public:
    void SetWidth(float value) { _width = std::max(_width, value); }

private:
    static const Registration registered;

    void Awake() override { _rt = GetComponent<RectTransform>(); }
    void LateUpdate() override { UI::RectTransformExtensions::SetWidth(_rt, std::exchange(_width, 0)); }

    Ref<RectTransform> _rt;
    /// The widest in this frame so far.
    float _width = 0;
};

const Registration RectTransform_SetWidthTarget::registered =
    Class<RectTransform_SetWidthTarget>("Ostwick.ApplicationCore.RectTransform_SetWidthTarget")
        .State("_rt", &RectTransform_SetWidthTarget::_rt)
        .State("_width", &RectTransform_SetWidthTarget::_width)
        .Method("SetWidth", &RectTransform_SetWidthTarget::SetWidth);

class RectTransform_SetWidthTo final : public Scriptlet {
    static const Registration registered;

    void Awake() override { _rt = GetComponent<RectTransform>(); }
    void Update() override { _setWidthTarget->SetWidth(UI::RectTransformExtensions::GetWidth(_rt)); }

    Ref<RectTransform_SetWidthTarget> _setWidthTarget;
    Ref<RectTransform> _rt;
};

const Registration RectTransform_SetWidthTo::registered =
    Class<RectTransform_SetWidthTo>("Ostwick.ApplicationCore.RectTransform_SetWidthTo")
        .Field("_setWidthTarget", &RectTransform_SetWidthTo::_setWidthTarget)
        .State("_rt", &RectTransform_SetWidthTo::_rt);

const Registration registeredBase = Class<ToggleController>("Ostwick.ApplicationCore.ToggleController")
                                        .Method("ToggleOnValueChanged", &ToggleController::ToggleOnValueChanged)
                                        .Method("Open", &ToggleController::Open)
                                        .Method("Close", &ToggleController::Close);

} // namespace
} // namespace Ostwick::ApplicationCore
