#include "foundation/scene/rect_transform_extensions.h"

namespace Quarnel::RectTransformExtensions {
namespace {

const auto registered = StaticClass("Quarnel.RectTransformExtensions")
                            .Method("SetPivotAndAnchors", &SetPivotAndAnchors)
                            .Method("SetFullSize", &SetFullSize);

} // namespace

void SetPivotAndAnchors(const Ref<RectTransform>& rect, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot) {
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetPivot(pivot);
}

void SetFullSize(const Ref<RectTransform>& rect) {
    rect->SetLocalScale(Vector3::One);
    rect->SetLocalPosition(Vector3::Zero);
    rect->SetLocalRotation(Quaternion::Identity);
    SetPivotAndAnchors(rect, Vector2::Zero, Vector2::One, {0.5f, 0.5f});
    // Last: under a parent whose pivot is off centre, the position above is not the middle.
    rect->SetOffsets(Vector2::Zero, Vector2::Zero);
}

} // namespace Quarnel::RectTransformExtensions
