#pragma once

#include "foundation/prelude.h"

namespace Zendra {
class Camera;
}

namespace Packages::Quarnel::UI {

/// An entry of a camera registry, from its waking to its destruction.
class ActiveCameraEntry : public Scriptlet {
public:
    /// The camera on its object.
    const Ref<Camera>& camera();
    /// Its object's own flag counts, not those of the parents.
    bool IsSwitchedOn() const { return GetGameObject()->ActiveSelf() && Enabled(); }

private:
    static const Registration registered;

    Ref<Camera> _camera;
};

/// Marks a camera that draws the interface.
class ActiveCameraUI final : public ActiveCameraEntry {
public:
    static void StaticInitialize();
    /// The earliest entry that is switched on, or none.
    static Ref<ActiveCameraUI> GetActiveCamera();

private:
    void Awake() override;
    void OnDestroy() override;
};

/// Marks a camera that draws the world, and puts the active UI camera on its stack.
class ActiveCamera3D final : public ActiveCameraEntry {
public:
    static void StaticInitialize();
    /// Whoever raises it hands the new entry to the `SetActiveCamera3DComponent`s.
    static Callback<Ref<ActiveCamera3D>>& OnChange();
    /// The earliest entry that is switched on, or none.
    static Ref<ActiveCamera3D> GetActiveCamera();
    static Ref<Camera> GetCameraInActiveCamera3D();

private:
    void Awake() override;
    void Start() override { GetActiveCameraUI().LogFaults(this); }
    void OnDestroy() override;

    Task<> GetActiveCameraUI();
};

// Components that want a camera from a hand-over component on their object. They may be given one more than once.

class IActiveCamera3DReceiver {
public:
    virtual ~IActiveCamera3DReceiver() = default;
    virtual void SetCamera(Ref<Camera> camera) = 0;
};

class IActiveCameraUIReceiver {
public:
    virtual ~IActiveCameraUIReceiver() = default;
    virtual void SetCamera(Ref<Camera> camera) = 0;
};

/// Takes either kind.
class IActiveCameraReceiver {
public:
    virtual ~IActiveCameraReceiver() = default;
    virtual void SetCamera(Ref<Camera> camera) = 0;
};

} // namespace Packages::Quarnel::UI
