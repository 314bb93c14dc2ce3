#include "shell/cameras/active_camera.h"

#include "engine/camera/camera.h"

namespace Packages::Quarnel::UI {
namespace {

PerBoot<std::vector<Ref<ActiveCameraUI>>> activeCamerasUI;
PerBoot<std::vector<Ref<ActiveCamera3D>>> activeCameras3D;
PerBoot<Callback<Ref<ActiveCamera3D>>> onChange;

template <class Entry>
Ref<Entry> FirstSwitchedOn(const std::vector<Ref<Entry>>& entries) {
    const auto found = std::ranges::find_if(entries, [](const Ref<Entry>& entry) { return entry->IsSwitchedOn(); });
    return found == entries.end() ? nullptr : *found;
}

const StartupHook resetUI(StartupPhase::BeforeSplashScreen, &ActiveCameraUI::StaticInitialize);
const StartupHook reset3D(StartupPhase::BeforeSplashScreen, &ActiveCamera3D::StaticInitialize);

const Registration registeredCameras[] = {
    Class<ActiveCameraUI>("Packages.Quarnel.UI.ActiveCameraUI")
        .Method("StaticInitialize", &ActiveCameraUI::StaticInitialize)
        .Method("GetActiveCamera", &ActiveCameraUI::GetActiveCamera),
    Class<ActiveCamera3D>("Packages.Quarnel.UI.ActiveCamera3D")
        .Method("StaticInitialize", &ActiveCamera3D::StaticInitialize)
        .Property(
            "OnChange", &ActiveCamera3D::OnChange,
            +[](const Callback<Ref<ActiveCamera3D>>& callback) { ActiveCamera3D::OnChange() = callback; })
        .Method("GetActiveCamera", &ActiveCamera3D::GetActiveCamera)
        .Method("GetCameraInActiveCamera3D", &ActiveCamera3D::GetCameraInActiveCamera3D),
    Class<IActiveCamera3DReceiver>("Packages.Quarnel.UI.IActiveCamera3DReceiver")
        .Method("SetCamera", &IActiveCamera3DReceiver::SetCamera),
    Class<IActiveCameraUIReceiver>("Packages.Quarnel.UI.IActiveCameraUIReceiver")
        .Method("SetCamera", &IActiveCameraUIReceiver::SetCamera),
    Class<IActiveCameraReceiver>("Packages.Quarnel.UI.IActiveCameraReceiver")
        .Method("SetCamera", &IActiveCameraReceiver::SetCamera),
};

} // namespace

const Registration ActiveCameraEntry::registered = Class<ActiveCameraEntry>()
                                                       .State("_camera", &ActiveCameraEntry::_camera)
                                                       .Property("camera", &ActiveCameraEntry::camera);

const Ref<Camera>& ActiveCameraEntry::camera() {
    if (!_camera)
        _camera = GetComponent<Camera>();
    return _camera;
}

void ActiveCameraUI::StaticInitialize() {
    activeCamerasUI->clear();
}

Ref<ActiveCameraUI> ActiveCameraUI::GetActiveCamera() {
    return FirstSwitchedOn(*activeCamerasUI);
}

void ActiveCameraUI::Awake() {
    activeCamerasUI->emplace_back(this);
}

void ActiveCameraUI::OnDestroy() {
    std::erase(*activeCamerasUI, Ref(this));
}

void ActiveCamera3D::StaticInitialize() {
    *onChange = nullptr;
    activeCameras3D->clear();
}

Callback<Ref<ActiveCamera3D>>& ActiveCamera3D::OnChange() {
    return *onChange;
}

Ref<ActiveCamera3D> ActiveCamera3D::GetActiveCamera() {
    return FirstSwitchedOn(*activeCameras3D);
}

Ref<Camera> ActiveCamera3D::GetCameraInActiveCamera3D() {
    const Ref<ActiveCamera3D> entry = GetActiveCamera();
    return entry ? entry->camera() : nullptr;
}

void ActiveCamera3D::Awake() {
    activeCameras3D->emplace_back(this);
}

void ActiveCamera3D::OnDestroy() {
    std::erase(*activeCameras3D, Ref(this));
}

Task<> ActiveCamera3D::GetActiveCameraUI() {
    while (!IsDestroyed()) {
        if (const Ref<ActiveCameraUI> entry = ActiveCameraUI::GetActiveCamera()) {
            auto& stack = camera()->stack;
            if (std::ranges::find(stack, entry->camera()) == stack.end())
                stack.push_back(entry->camera());
            co_return;
        }
        co_await NextFrame();
    }
}

} // namespace Packages::Quarnel::UI
