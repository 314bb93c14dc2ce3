#include "shell/cameras/plane_distance_rect_transform_component.h"

#include "engine/camera/camera.h"

namespace Packages::Quarnel::UI {

const Registration PlaneDistanceRectTransformComponent::registered =
    Class<PlaneDistanceRectTransformComponent>("Packages.Quarnel.UI.PlaneDistanceRectTransformComponent")
        .State("_camera", &PlaneDistanceRectTransformComponent::_camera)
        .Field("_distance", &PlaneDistanceRectTransformComponent::_distance)
        .Property("Distance", &PlaneDistanceRectTransformComponent::Distance,
                  &PlaneDistanceRectTransformComponent::SetDistance)
        .State("_rectTransform", &PlaneDistanceRectTransformComponent::_rectTransform)
        .Property("rectTransform", &PlaneDistanceRectTransformComponent::rectTransform)
        .Method("SetCamera", &PlaneDistanceRectTransformComponent::SetCamera)
        .Method("Execute", &PlaneDistanceRectTransformComponent::Execute);

const Ref<RectTransform>& PlaneDistanceRectTransformComponent::rectTransform() {
    if (!_rectTransform)
        _rectTransform = RectTransform::Of(*this);
    return _rectTransform;
}

Task<> PlaneDistanceRectTransformComponent::PlaceWhenReady() {
    while (!_camera) {
        co_await NextFrame();
        if (IsDestroyed())
            co_return;
    }
    const Ref<RectTransform> rect = rectTransform();
    const float fieldOfView = _camera->fieldOfView;
    const float height = rect->GetRect().height;
    if (fieldOfView <= 0 || height <= 0)
        co_return;

    const float viewHeight = _distance * 2 * std::tan(fieldOfView / 2 * Math::Deg2Rad);
    rect->SetLocalScale(Vector3::One * (viewHeight / height / rect->Parent()->WorldScale().x));
    const Ref<Transform> eye = _camera->GetTransform();
    rect->SetPosition(eye->Position() + eye->Forward() * _distance);
}

} // namespace Packages::Quarnel::UI
