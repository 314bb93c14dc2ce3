#pragma once

#include "engine/ui/rect_transform.h"
#include "shell/cameras/active_camera.h"

namespace Packages::Quarnel::UI {

/// Puts its rectangle in front of a camera, scaled to fill the height of the view.
class PlaneDistanceRectTransformComponent final : public Scriptlet, public IActiveCameraReceiver {
public:
    /// From the camera, in world units. A change takes effect with `Execute`.
    float Distance() const { return _distance; }
    void SetDistance(float distance) { _distance = distance; }
    /// The rectangle of its object.
    const Ref<RectTransform>& rectTransform();

    void SetCamera(Ref<Camera> camera) override { _camera = std::move(camera); }
    /// Places the rectangle once, as soon as there is a camera.
    void Execute() { PlaceWhenReady().LogFaults(this); }

private:
    static const Registration registered;

    void Start() override { Execute(); }
    Task<> PlaceWhenReady();

    Ref<Camera> _camera;
    float _distance = 0;
    Ref<RectTransform> _rectTransform;
};

} // namespace Packages::Quarnel::UI
