#include "ui/layout/rect_transform_extensions.h"

namespace Ostwick::UI::RectTransformExtensions {
namespace {

/// `corner` is a fraction of the rectangle, as the pivot is.
void PlaceCorner(const Ref<RectTransform>& rect, Vector2 corner, Vector2 position) {
    SetPositionOfPivot(rect, position + Vector2::Scale(rect->Pivot() - corner, GetSize(rect)));
}

const auto registered = StaticClass("Ostwick.UI.RectTransformExtensions")
                            .Method("SetDefaultScale", &SetDefaultScale)
                            .Method("SetPivotAndAnchors", &SetPivotAndAnchors)
                            .Method("GetSize", &GetSize)
                            .Method("GetWidth", &GetWidth)
                            .Method("GetHeight", &GetHeight)
                            .Method("SetPositionOfPivot", &SetPositionOfPivot)
                            .Method("SetLeftBottomPosition", &SetLeftBottomPosition)
                            .Method("SetLeftTopPosition", &SetLeftTopPosition)
                            .Method("SetRightBottomPosition", &SetRightBottomPosition)
                            .Method("SetRightTopPosition", &SetRightTopPosition)
                            .Method("GetAnchoredSize", &GetAnchoredSize)
                            .Method("SetSize", &SetSize)
                            .Method("SetSizeDelta", &SetSizeDelta)
                            .Method("SetWidth", &SetWidth)
                            .Method("SetHeight", &SetHeight)
                            .Method("SetFullSize", &SetFullSize);

} // namespace

void SetDefaultScale(const Ref<RectTransform>& rect) {
    rect->SetLocalScale(Vector3::One);
}

void SetPivotAndAnchors(const Ref<RectTransform>& rect, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot) {
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetPivot(pivot);
}

Vector2 GetSize(const Ref<RectTransform>& rect) {
    return rect->GetRect().Size();
}

float GetWidth(const Ref<RectTransform>& rect) {
    return GetSize(rect).x;
}

float GetHeight(const Ref<RectTransform>& rect) {
    return GetSize(rect).y;
}

void SetPositionOfPivot(const Ref<RectTransform>& rect, Vector2 position) {
    rect->SetLocalPosition(Vector3(position, rect->LocalPosition().z));
}

void SetLeftBottomPosition(const Ref<RectTransform>& rect, Vector2 position) {
    PlaceCorner(rect, {0, 0}, position);
}

void SetLeftTopPosition(const Ref<RectTransform>& rect, Vector2 position) {
    PlaceCorner(rect, {0, 1}, position);
}

void SetRightBottomPosition(const Ref<RectTransform>& rect, Vector2 position) {
    PlaceCorner(rect, {1, 0}, position);
}

void SetRightTopPosition(const Ref<RectTransform>& rect, Vector2 position) {
    PlaceCorner(rect, {1, 1}, position);
}

Vector2 GetAnchoredSize(const Ref<RectTransform>& rect) {
    return rect->AnchorSpan();
}

void SetSize(const Ref<RectTransform>& rect, Vector2 size) {
    rect->Resize(size);
}

void SetSizeDelta(const Ref<RectTransform>& rect, Vector2 size) {
    rect->Resize(size);
}

void SetWidth(const Ref<RectTransform>& rect, float width) {
    SetSize(rect, {width, GetHeight(rect)});
}

void SetHeight(const Ref<RectTransform>& rect, float height) {
    SetSize(rect, {GetWidth(rect), height});
}

void SetFullSize(const Ref<RectTransform>& rect) {
    SetDefaultScale(rect);
    rect->SetLocalPosition(Vector3::Zero);
    rect->SetLocalRotation(Quaternion::Identity);
    SetPivotAndAnchors(rect, Vector2::Zero, Vector2::One, {0.5f, 0.5f});
    rect->SetOffsets(Vector2::Zero, Vector2::Zero);
}

} // namespace Ostwick::UI::RectTransformExtensions
