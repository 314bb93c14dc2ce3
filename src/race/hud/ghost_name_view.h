#pragma once

#include "engine/camera/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "shell/cameras/active_camera.h"

namespace Karvo::Vehicle::Code {

/// Its object receives the name tags when the UI root has no "Game" layer.
class BeforeGameLayerContainerComponent final : public Scriptlet {};

/// The name and picture above a ghost. It moves only once it has been given a camera.
class GhostNameView final : public Scriptlet, public Packages::Quarnel::UI::IActiveCamera3DReceiver {
public:
    void SetData(std::string value, std::string iconUrl);
    void SetTarget(Ref<Transform> transform) { _target = std::move(transform); }
    /// From now on it is placed whenever a camera brain has moved its camera.
    void SetCamera(Ref<Camera> camera) override;

    void UpdatePosition() const;
    void SetPosition(Vector2 position) const;
    void SetActiveView(bool state) const;

private:
    static const Registration registered;

    void Start() override;
    void OnDestroy() override;
    void OnCameraUpdated() const;

    Ref<RectTransform> _parentRTr;
    Ref<Image> _iconImage;
    Ref<TextVisual> _nameText;
    /// From the camera; there the tag has shrunk to nothing.
    float _maxDistance = 100;
    Ref<Transform> _target;
    Ref<Camera> _camera;
};

} // namespace Karvo::Vehicle::Code
