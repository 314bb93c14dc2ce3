#include "engine/camera/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "shell/cameras/active_camera.h"

namespace Packages::Quarnel::UI {
namespace {

/// Polls in every frame, and calls `use` one poll after `find` gave an entry. Ends when `host` is destroyed.
template <class Find, class Use>
Task<> WhenFound(Ref<Component> host, Find find, Use use) {
    decltype(find()) entry;
    while (!entry) {
        entry = find();
        co_await NextFrame();
        if (!host)
            co_return;
    }
    use(entry);
}

template <class Receiver>
void HandOver(const Component& giver, ActiveCameraEntry& entry) {
    for (const Ref<Receiver>& receiver : giver.GetComponents<Receiver>())
        receiver->SetCamera(entry.camera());
    for (const Ref<IActiveCameraReceiver>& receiver : giver.GetComponents<IActiveCameraReceiver>())
        receiver->SetCamera(entry.camera());
}

/// Gives the active 3D camera to the receivers on its object.
class SetActiveCamera3DComponent final : public Scriptlet {
public:
    /// A camera of this name is passed over, not chosen.
    std::string findName;

private:
    void Start() override {
        const auto find = [this]() -> Ref<ActiveCamera3D> {
            const auto entry = ActiveCamera3D::GetActiveCamera();
            return entry && !findName.empty() && entry->Name() == findName ? nullptr : entry;
        };
        WhenFound(this, find, [this](const Ref<ActiveCamera3D>& entry) {
            Give(entry);
            ActiveCamera3D::OnChange() += {this, &SetActiveCamera3DComponent::Give};
        }).LogFaults(this);
    }

    void OnDestroy() override { ActiveCamera3D::OnChange() -= {this, &SetActiveCamera3DComponent::Give}; }

    void Give(const Ref<ActiveCamera3D>& entry) const { HandOver<IActiveCamera3DReceiver>(*this, *entry); }
};

/// Gives the active UI camera to the receivers on its object.
class SetActiveCameraUIComponent final : public Scriptlet {
    void Start() override {
        WhenFound(this, &ActiveCameraUI::GetActiveCamera, [this](const Ref<ActiveCameraUI>& entry) {
            HandOver<IActiveCameraUIReceiver>(*this, *entry);
        }).LogFaults(this);
    }
};

class SetActiveCameraUIToCanvas final : public Scriptlet {
public:
    /// Unless it was set, the canvas on its object.
    const Ref<Canvas>& canvas() {
        if (!_canvas)
            _canvas = GetComponent<Canvas>();
        return _canvas;
    }

private:
    static const Registration registered;

    void Start() override {
        WhenFound(this, &ActiveCameraUI::GetActiveCamera, [this](const Ref<ActiveCameraUI>& entry) {
            canvas()->worldCamera = entry->camera();
        }).LogFaults(this);
    }

    Ref<Canvas> _canvas;
};

class DestroyGameObjectByOnClickButton final : public Scriptlet {
    static const Registration registered;

    void Awake() override {
        _button->onClick += {this, [this] { Destroy(_gameObject); }};
    }

    Ref<Button> _button;
    Ref<GameObject> _gameObject;
};

const Registration SetActiveCameraUIToCanvas::registered =
    Class<SetActiveCameraUIToCanvas>("Packages.Quarnel.UI.SetActiveCameraUIToCanvas")
        .Field("_canvas", &SetActiveCameraUIToCanvas::_canvas)
        .Property("canvas", &SetActiveCameraUIToCanvas::canvas);

const Registration DestroyGameObjectByOnClickButton::registered =
    Class<DestroyGameObjectByOnClickButton>("Packages.Quarnel.UI.DestroyGameObjectByOnClickButton")
        .Field("_button", &DestroyGameObjectByOnClickButton::_button)
        .Field("_gameObject", &DestroyGameObjectByOnClickButton::_gameObject);

const Registration registered[] = {
    Class<SetActiveCamera3DComponent>("Packages.Quarnel.UI.SetActiveCamera3DComponent")
        .Field("findName", &SetActiveCamera3DComponent::findName),
    Class<SetActiveCameraUIComponent>("Packages.Quarnel.UI.SetActiveCameraUIComponent"),
};

} // namespace
} // namespace Packages::Quarnel::UI
