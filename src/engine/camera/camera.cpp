/*
 * Keeps the enabled cameras of a boot and converts points between the world, the viewport and the
 * screen. The conversions rest on two measures: PixelRect, the part of the screen or target
 * texture that is drawn to, and ViewHeightAt, the height of the view at a given distance. Screen
 * conversions go through viewport ones, and each direction undoes the other, with the Z carried
 * through as the distance in front of the camera.
 */
#include "engine/camera/camera.h"

#include "engine/core/hooks.h"
#include "engine/input/screen.h"

namespace Zendra {
namespace {

// The enabled cameras stay in the order of enabling, on which both Main and the order of equal
// depths rest.
struct Cameras {
    std::vector<Ref<Camera>> enabled;
    Callback<Ref<Camera>> onBeginRendering;
    Callback<Ref<Camera>> onEndRendering;
};

PerBoot<Cameras> cameras;

const auto registered = Class<Camera>("Zendra.Camera")
                            .Field("fieldOfView", &Camera::fieldOfView)
                            .Field("orthographic", &Camera::orthographic)
                            .Field("orthographicSize", &Camera::orthographicSize)
                            .Field("nearClipPlane", &Camera::nearClipPlane)
                            .Field("farClipPlane", &Camera::farClipPlane)
                            .Field("depth", &Camera::depth)
                            .Field("cullingMask", &Camera::cullingMask)
                            .Field("clearsBackground", &Camera::clearsBackground)
                            .Field("backgroundColor", &Camera::backgroundColor)
                            .Field("viewport", &Camera::viewport)
                            .Field("targetTexture", &Camera::targetTexture)
                            .Field("isOverlay", &Camera::isOverlay)
                            .Field("stack", &Camera::stack)
                            .State("onBeginRendering", &Camera::onBeginRendering)
                            .State("onEndRendering", &Camera::onEndRendering)
                            .Property("main", &Camera::Main)
                            .Property("aspect", &Camera::Aspect)
                            .Property("pixelRect", &Camera::PixelRect)
                            .Method("WorldToViewportPoint", &Camera::WorldToViewportPoint)
                            .Method("WorldToScreenPoint", &Camera::WorldToScreenPoint)
                            .Method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint)
                            .Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint)
                            .Method("ScreenPointToRay", &Camera::ScreenPointToRay);

/// 0 for a zero divisor.
float Share(float part, float whole) {
    // Reached when the pixel rectangle is empty, or for a point level with a perspective camera,
    // where the view has no height. WorldToViewportPoint then gives 0.5, the centre.
    return whole == 0 ? 0 : part / whole;
}

} // namespace

Ref<Camera> Camera::Main() {
    const auto found = std::ranges::find_if(
        cameras->enabled, [](const Ref<Camera>& camera) { return camera->GetGameObject()->Tag() == "MainCamera"; });
    return found == cameras->enabled.end() ? nullptr : *found;
}

std::vector<Ref<Camera>> Camera::AllEnabled() {
    // A copy is sorted, so the stored order stays as Main needs it and a caller may enable or
    // disable cameras while going through the result. The sort must be stable to keep equal depths
    // in order of enabling.
    std::vector<Ref<Camera>> sorted = cameras->enabled;
    std::ranges::stable_sort(sorted, [](const auto& a, const auto& b) { return a->depth < b->depth; });
    return sorted;
}

Callback<Ref<Camera>>& Camera::OnAnyBeginRendering() {
    return cameras->onBeginRendering;
}

Callback<Ref<Camera>>& Camera::OnAnyEndRendering() {
    return cameras->onEndRendering;
}

Rect Camera::PixelRect() const {
    RequireAlive();
    // A target texture takes the place of the screen. The viewport {0.5, 0, 0.5, 1} on 1920 by
    // 1080 gives x 960, width 960 and height 1080.
    const Vector2 size = targetTexture ? targetTexture->Size() : Screen::Size();
    return {Vector2::Scale(viewport.Min(), size), Vector2::Scale(viewport.Size(), size)};
}

float Camera::Aspect() const {
    const Rect pixels = PixelRect();
    return Share(pixels.width, pixels.height);
}

float Camera::ViewHeightAt(float distance) const {
    // In perspective the height grows with distance: 60 degrees at 10 gives about 11.55. It is 0
    // at the camera and negative behind it. An orthographic view of size 5 is 10 high at any
    // distance.
    return 2 * (orthographic ? orthographicSize : distance * std::tan(fieldOfView * Math::Deg2Rad / 2));
}

Matrix4 Camera::WorldToCamera() const {
    // Undoes the camera's pose: the inverse rotation is applied to the negated position as well,
    // because TRS rotates a point before it moves it.
    const Quaternion back = GetTransform()->Rotation().Inverse();
    return Matrix4::TRS(back * -GetTransform()->Position(), back, Vector3::One);
}

Matrix4 Camera::ProjectionFor(float aspect) const {
    if (!orthographic)
        return Matrix4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
    // A size of 5 with an aspect of 1.6 spans -8 to 8 across and -5 to 5 upwards.
    const float halfWidth = orthographicSize * aspect;
    return Matrix4::Orthographic(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClipPlane,
                                 farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 point) const {
    // The offset is turned into the camera's axes, divided by the view's size at that depth, and
    // moved so that the centre is 0.5. With a height of 11.55, a point 2.89 above the axis lands
    // at 0.75. Behind a perspective camera the height is negative and mirrors X and Y, so check
    // that Z is positive before using them.
    const Vector3 local = GetTransform()->InverseTransformDirection(point - GetTransform()->Position());
    const float height = ViewHeightAt(local.z);
    return {Share(local.x, height * Aspect()) + 0.5f, Share(local.y, height) + 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 point) const {
    const Vector3 inView = WorldToViewportPoint(point);
    const Rect pixels = PixelRect();
    // The viewport's corner is added in pixels: 0.75 across a rectangle at x 960 with width 960 is
    // pixel 1680.
    return Vector3(pixels.Min() + Vector2::Scale(Vector2(inView), pixels.Size()), inView.z);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 point) const {
    // The inverse of WorldToViewportPoint. In perspective a Z of 0 gives the camera's own position
    // whatever X and Y are, so pass a distance above 0.
    const float height = ViewHeightAt(point.z);
    const Vector3 local((point.x - 0.5f) * height * Aspect(), (point.y - 0.5f) * height, point.z);
    return GetTransform()->Position() + GetTransform()->TransformDirection(local);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 point) const {
    // The corner of the rectangle is taken off before dividing, so a camera that fills part of the
    // screen takes the same pixels that WorldToScreenPoint gives.
    const Rect pixels = PixelRect();
    return ViewportToWorldPoint(
        {Share(point.x - pixels.x, pixels.width), Share(point.y - pixels.y, pixels.height), point.z});
}

Ray Camera::ScreenPointToRay(Vector2 point) const {
    // The ray joins the points under one pixel on the near and far planes. This serves both
    // projections: the rays spread in perspective and run parallel in an orthographic view.
    const Vector3 origin = ScreenToWorldPoint(Vector3(point, nearClipPlane));
    return {origin, ScreenToWorldPoint(Vector3(point, farClipPlane)) - origin};
}

void Camera::OnEnable() {
    cameras->enabled.emplace_back(this);
}

void Camera::OnDisable() {
    std::erase(cameras->enabled, Ref(this));
}

} // namespace Zendra
