#pragma once

#include "engine/render/texture.h"
#include "engine/scene/layer_mask.h"
#include "engine/scene/transform.h"

namespace Zendra {

/// Draws what lies along its forward axis. Screen points are in pixels from the bottom left of the screen or of the
/// target texture, viewport points run from 0 to 1, and the Z of both is the distance in front of the camera.
class Camera final : public Component {
public:
    /// The first enabled camera whose object is tagged "MainCamera"; absent when there is none.
    static Ref<Camera> Main();
    /// By ascending depth, and then in order of enabling.
    static std::vector<Ref<Camera>> AllEnabled();
    /// Raised around each camera of a frame that is drawn. Subscriptions last for one boot.
    static Callback<Ref<Camera>>& OnAnyBeginRendering();
    static Callback<Ref<Camera>>& OnAnyEndRendering();

    Rect PixelRect() const;
    float Aspect() const;
    /// How high its view is at a distance in front of it.
    float ViewHeightAt(float distance) const;

    /// The camera's scale does not count.
    Matrix4 WorldToCamera() const;
    Matrix4 Projection() const { return ProjectionFor(Aspect()); }
    Matrix4 ProjectionFor(float aspect) const;

    Vector3 WorldToViewportPoint(Vector3 point) const;
    Vector3 WorldToScreenPoint(Vector3 point) const;
    Vector3 ViewportToWorldPoint(Vector3 point) const;
    Vector3 ScreenToWorldPoint(Vector3 point) const;
    /// Starts on the near plane.
    Ray ScreenPointToRay(Vector2 point) const;

    /// Vertical, in degrees.
    float fieldOfView = 60;
    bool orthographic = false;
    /// Half of the view's height.
    float orthographicSize = 5;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    /// A deeper camera draws later.
    float depth = 0;
    LayerMask cullingMask = LayerMask::Everything();
    /// Otherwise it draws over what is there.
    bool clearsBackground = true;
    Color backgroundColor = {0.35f, 0.55f, 0.8f};
    /// In fractions of the screen.
    Rect viewport = {0, 0, 1, 1};
    Ref<RenderTexture> targetTexture;

    /// An overlay camera draws only in the stack of another.
    bool isOverlay = false;
    /// Those of them that are enabled draw over this camera's picture, in order.
    std::vector<Ref<Camera>> stack;

    Callback<> onBeginRendering;
    Callback<> onEndRendering;

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Zendra
