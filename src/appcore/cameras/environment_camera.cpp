#include "appcore/cameras/environment_camera.h"

#include "appcore/views/application_view_manager.h"
#include "engine/audio/audio_listener.h"
#include "ui/toggles/active_camera_for_raycast.h"

namespace Ostwick::ApplicationCore {
namespace {

struct Registry {
    std::vector<Ref<EnvironmentCamera>> cameras;
    std::vector<Ref<UICamera>> stack;
    EnvironmentCamera::RegistryCallback onEnableCamera;
    EnvironmentCamera::RegistryCallback onDisableCamera;
};

PerBoot<Registry> registry;

/// Only holds a reference to another camera.
class AddUICameraToThisCameraStack final : public CameraHolder {
public:
    const Ref<Camera>& TargetCamera() const { return _targetCamera; }

private:
    static const Registration registered;

    Ref<Camera> _targetCamera;
};

const Registration AddUICameraToThisCameraStack::registered =
    Class<AddUICameraToThisCameraStack>("Ostwick.ApplicationCore.AddUICameraToThisCameraStack")
        .Field("_targetCamera", &AddUICameraToThisCameraStack::_targetCamera)
        .Property("targetCamera", &AddUICameraToThisCameraStack::TargetCamera);

void RestackAll() {
    for (const Ref<EnvironmentCamera>& camera : registry->cameras)
        camera->UpdateCameraStack();
}

void CollectLayerCameras(bool includeInactive) {
    const Ref<Transform> layers = ApplicationViewManager::Instance()->GetTransform()->Find("View/Layers");
    registry->stack = layers->GetComponentsInChildren<UICamera>(includeInactive);
    RestackAll();
}

void GiveListenerToLast() {
    for (const Ref<EnvironmentCamera>& camera : registry->cameras) {
        if (const auto listener = camera->GetComponent<AudioListener>())
            listener->SetEnabled(camera == registry->cameras.back());
    }
}

void ChooseRaycastCamera() {
    if (const auto active = EnvironmentCamera::GetActiveEnvironmentCamera())
        UI::ActiveCameraForRaycast::SetCamera(active->GetCamera());
}

const StartupHook reset(StartupPhase::BeforeSplashScreen, &EnvironmentCamera::RuntimeInitClear,
                        ApplicationViewManager::StartupOrder + 1);

const Registration registered[] = {
    Class<UICamera>("Ostwick.ApplicationCore.UICamera"),
    Class<EnvironmentCamera>("Ostwick.ApplicationCore.EnvironmentCamera")
        .Method("RuntimeInitClear", &EnvironmentCamera::RuntimeInitClear)
        .Method("GetActiveEnvironmentCamera", &EnvironmentCamera::GetActiveEnvironmentCamera)
        .Method("OnEnableCamera", &EnvironmentCamera::OnEnableCamera)
        .Method("OnDisableCamera", &EnvironmentCamera::OnDisableCamera)
        .Method("UpdateCameraStack", &EnvironmentCamera::UpdateCameraStack)
        .Method("AddUICameraToStack2", &EnvironmentCamera::AddUICameraToStack2)
        .Method("AddUICameraToStack", &EnvironmentCamera::AddUICameraToStack)
        .Method("AddUICameraToStackSolo", &EnvironmentCamera::AddUICameraToStackSolo),
};

} // namespace

const Registration CameraHolder::registered = Class<CameraHolder>("Ostwick.ApplicationCore.CameraHolder")
                                                  .State("_camera", &CameraHolder::_camera)
                                                  .Property("camera", &CameraHolder::GetCamera);

void UICamera::Start() {
    if (!ApplicationViewManager::Instance())
        EnvironmentCamera::AddUICameraToStackSolo(this);
}

Ref<EnvironmentCamera> EnvironmentCamera::GetActiveEnvironmentCamera() {
    for (const Ref<EnvironmentCamera>& candidate : registry->cameras | std::views::reverse) {
        if (const Ref<Camera> camera = candidate->GetCamera(); camera && camera->depth > 0)
            return candidate;
    }
    return nullptr;
}

void EnvironmentCamera::OnEnableCamera(const RegistryCallback& callback) {
    registry->onEnableCamera += callback;
}

void EnvironmentCamera::OnDisableCamera(const RegistryCallback& callback) {
    registry->onDisableCamera += callback;
}

void EnvironmentCamera::UpdateCameraStack() {
    std::vector<Ref<Camera>> overlays;
    for (const Ref<UICamera>& marker : registry->stack) {
        if (marker)
            overlays.push_back(marker->GetCamera());
    }
    GetCamera()->stack = std::move(overlays);
}

void EnvironmentCamera::AddUICameraToStack2() {
    CollectLayerCameras(true);
}

void EnvironmentCamera::AddUICameraToStack(const Ref<UICamera>&) {
    CollectLayerCameras(false);
}

void EnvironmentCamera::AddUICameraToStackSolo(const Ref<UICamera>& uiCamera) {
    std::erase(registry->stack, nullptr);
    registry->stack.push_back(uiCamera);
    RestackAll();
}

void EnvironmentCamera::RuntimeInitClear() {
    *registry = {};
    ApplicationViewManager::GetOrWaitAddition([](const Ref<ApplicationViewManager>& manager) {
        manager->LayersContainer()->OnUpdateOrderViewChildren += &AddUICameraToStack2;
    });
}

void EnvironmentCamera::OnEnable() {
    registry->cameras.emplace_back(this);
    GiveListenerToLast();
    registry->onEnableCamera(std::vector(registry->cameras));
    UpdateCameraStack();
    ChooseRaycastCamera();
}

void EnvironmentCamera::OnDisable() {
    std::erase(registry->cameras, Ref(this));
    if (const auto listener = GetComponent<AudioListener>(); listener && !registry->cameras.empty())
        listener->SetEnabled(false);
    GiveListenerToLast();
    ChooseRaycastCamera();
    registry->onDisableCamera(std::vector(registry->cameras));
}

} // namespace Ostwick::ApplicationCore
