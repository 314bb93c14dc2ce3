/*
 * Keeps one shared camera reference, which SetCamera replaces and GetCamera returns as it stands;
 * it may be null, so callers must check it.
 */
#include "ui/toggles/active_camera_for_raycast.h"

namespace Ostwick::UI::ActiveCameraForRaycast {
namespace {

PerBoot<Ref<Camera>> activeCamera;

const auto registered = StaticClass("Ostwick.UI.ActiveCameraForRaycast").Property("camera", &GetCamera, &SetCamera);

} // namespace

Ref<Camera> GetCamera() {
    return *activeCamera;
}

void SetCamera(Ref<Camera> camera) {
    *activeCamera = std::move(camera);
}

} // namespace Ostwick::UI::ActiveCameraForRaycast
