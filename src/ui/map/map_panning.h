#pragma once

#include "engine/camera/camera.h"
#include "engine/ui/pointer_events.h"
#include "foundation/prelude.h"
#include "shell/cameras/active_camera.h"

namespace Karvo::UI::Map {

/// Pans a map in the horizontal plane: a drag on its element moves it as far as the pointer's ray moves on the ground.
class MapPanning : public Scriptlet, public IDragListener {
public:
    Callback<> OnBeginDragEvent;
    Callback<> OnDragEvent;
    /// Also raised for a drag that began off the ground.
    Callback<> OnEndDragEvent;

    virtual int GetLayerMask() = 0;
    /// Where the pointer's ray meets the ground.
    virtual std::optional<Vector3> DetectRaycast();

    void OnDragStart(const PointerEvent& event) final;
    void OnDrag(const PointerEvent& event) final;
    void OnDragEnd(const PointerEvent& event) final;

protected:
    virtual void Pan(Vector3 offset);

    Ref<Camera> _camera;
    Ref<Transform> _container;
    float _moveSpeed = 0;
    Vector3 _lastPointPosition;
    bool _dragging = false;
    /// Runs once, late in the next frame.
    Callback<> _lateUpdate;

private:
    static const Registration registered;

    void LateUpdate() final { std::exchange(_lateUpdate, nullptr)(); }
    /// It will not hear of the drag's end.
    void OnDisable() final { _dragging = false; }
};

/// Does nothing until it has a camera and a container.
class MovementContainerByRaycastOnPlane final : public MapPanning {
public:
    void SetCamera(Ref<Camera> camera) { _camera = std::move(camera); }
    /// An empty mask stands for the layer "TransparentFX".
    int GetLayerMask() override;
    std::optional<Vector3> DetectRaycast() override;

private:
    static const Registration registered;

    LayerMask _layerMask;
};

/// Needs a camera. With a camera target, it moves that against the drag and leaves the container alone.
class Movement3DContainerByRaycastOnPlane final : public MapPanning,
                                                  public Packages::Quarnel::UI::IActiveCameraReceiver {
public:
    void SetCamera(Ref<Camera> camera) override { _camera = std::move(camera); }
    /// -1 becomes the layer "TransparentFX".
    int GetLayerMask() override;

private:
    static constexpr int NotChosen = -1;
    static const Registration registered;

    void Pan(Vector3 offset) override;

    Ref<Transform> _cameraTarget;
    int _layerMask = NotChosen;
};

} // namespace Karvo::UI::Map
