#pragma once

#include "engine/camera/camera.h"
#include "foundation/prelude.h"

/// The camera through which clicks reach the scene: the environment camera that was enabled last.
namespace Ostwick::UI::ActiveCameraForRaycast {

Ref<Camera> GetCamera();
void SetCamera(Ref<Camera> camera);

} // namespace Ostwick::UI::ActiveCameraForRaycast
