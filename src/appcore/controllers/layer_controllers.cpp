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
    std::vector<std::string> viewLayers;
    std::string animationName;

    void OnClick() override {
        const Callback<> unlock = LockButton();
        if (!PlayOnLayers(viewLayers, animationName, unlock))
            unlock();
    }
};

/// Base of the components that open something while the toggle on their object is on.
class ToggleController : public Scriptlet {
public:
    virtual void Open() = 0;
    virtual void Close() = 0;
    void ToggleOnValueChanged(bool newValue) { newValue ? Open() : Close(); }

private:
    void Awake() final { GetComponent<Toggle>()->onValueChanged += {this, &ToggleController::ToggleOnValueChanged}; }
};

class ToggleViewLayerController final : public ToggleController {
public:
    std::vector<std::string> layers;

    void Open() override { PlayOnLayers(layers, ShowAnimation, nullptr); }
    void Close() override { PlayOnLayers(layers, HideAnimation, nullptr); }
};

/// Keeps copies of its templates under a container.
class ToggleViewController final : public ToggleController {
public:
    std::vector<Ref<GameObject>> prefabs;
    Ref<Transform> container;
    std::vector<Ref<GameObject>> instances;

    void LoadAssets(const Callback<>& onEnd) {
        for (const Ref<GameObject>& prefab : std::vector(prefabs))
            instances.push_back(Instantiate(prefab, container));
        onEnd();
    }

    void Open() override {
        LoadAssets([] { Log::Info("Completed"); });
    }

    void Close() override {
        for (const Ref<GameObject>& instance : std::exchange(instances, {}))
            Destroy(instance);
    }
};

class SetOffToggleOnDisable final : public Scriptlet {
    void OnDisable() override { GetComponent<Toggle>()->SetIsOnWithoutNotify(false); }
};

/// Takes the widest of the widths reported to it in each frame.
class RectTransform_SetWidthTarget final : public Scriptlet {
public:
    void SetWidth(float value) { _width = std::max(_width, value); }

private:
    void LateUpdate() override {
        UI::RectTransformExtensions::SetWidth(GetComponent<RectTransform>(), std::exchange(_width, 0));
    }

    float _width = 0;
};

class RectTransform_SetWidthTo final : public Scriptlet {
public:
    Ref<RectTransform_SetWidthTarget> setWidthTarget;

private:
    void Update() override {
        setWidthTarget->SetWidth(UI::RectTransformExtensions::GetWidth(GetComponent<RectTransform>()));
    }
};

const Registration registered[] = {
    Class<ButtonViewLayerControllerComponent>("Ostwick.ApplicationCore.ButtonViewLayerControllerComponent")
        .Field("_viewLayers", &ButtonViewLayerControllerComponent::viewLayers)
        .Field("_animationName", &ButtonViewLayerControllerComponent::animationName)
        .Method("OnClick", &ButtonViewLayerControllerComponent::OnClick),
    Class<ToggleController>("Ostwick.ApplicationCore.ToggleController")
        .Method("Open", &ToggleController::Open)
        .Method("Close", &ToggleController::Close),
    Class<ToggleViewLayerController>("Ostwick.ApplicationCore.ToggleViewLayerController")
        .Field("_layers", &ToggleViewLayerController::layers),
    Class<ToggleViewController>("Ostwick.ApplicationCore.ToggleViewController")
        .Field("_prefabs", &ToggleViewController::prefabs)
        .Field("_container", &ToggleViewController::container)
        .State("_instances", &ToggleViewController::instances),
    Class<SetOffToggleOnDisable>("Ostwick.ApplicationCore.SetOffToggleOnDisable"),
    Class<RectTransform_SetWidthTarget>("Ostwick.ApplicationCore.RectTransform_SetWidthTarget")
        .Method("SetWidth", &RectTransform_SetWidthTarget::SetWidth),
    Class<RectTransform_SetWidthTo>("Ostwick.ApplicationCore.RectTransform_SetWidthTo")
        .Field("_setWidthTarget", &RectTransform_SetWidthTo::setWidthTarget),
};

} // namespace
} // namespace Ostwick::ApplicationCore
