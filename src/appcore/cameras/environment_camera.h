#pragma once

#include "engine/camera/camera.h"
#include "foundation/prelude.h"

namespace Ostwick::ApplicationCore {

/// Base of the components that stand for the camera on their object.
class CameraHolder : public Scriptlet {
public:
    /// Looked up once.
    Ref<Camera> GetCamera() {
        if (!_camera)
            _camera = GetComponent<Camera>();
        return _camera;
    }

protected:
    CameraHolder() = default;

private:
    static const Registration registered;

    Ref<Camera> _camera;
};

/// Marks the camera of a view layer. In a scene without a view manager it stacks itself.
class UICamera final : public CameraHolder {
    void Start() override;
};

/// A camera that shows the scene, with the layers' cameras stacked over it. The one enabled last has the listener.
class EnvironmentCamera final : public CameraHolder {
public:
    using RegistryCallback = Callback<std::vector<Ref<EnvironmentCamera>>>;

    /// The last enabled one whose depth is above 0, or absent.
    static Ref<EnvironmentCamera> GetActiveEnvironmentCamera();
    // These get the enabled cameras, in the order of enabling.
    static void OnEnableCamera(const RegistryCallback& callback);
    static void OnDisableCamera(const RegistryCallback& callback);

    void UpdateCameraStack();
    /// Stacks the cameras under "View/Layers" of the view manager, inactive ones too.
    static void AddUICameraToStack2();
    /// The same for the active ones alone.
    static void AddUICameraToStack(const Ref<UICamera>& unused);
    static void AddUICameraToStackSolo(const Ref<UICamera>& uiCamera);
    static void RuntimeInitClear();

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Ostwick::ApplicationCore
