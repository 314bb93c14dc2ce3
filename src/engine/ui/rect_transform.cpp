/*
 * Keeps a rectangle's anchors, pivot, position and size consistent with its parent's rectangle.
 * The Frame is the source: Set() changes one member and Arrange() derives size and local position
 * from it, then passes a changed rectangle on to the children. In the other direction
 * OnPositionSet() derives the anchored position from the local one. Offsets are not stored but
 * computed from position, size delta and pivot.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/log.h"

#include <fmt/format.h>

namespace Zendra {
namespace {

// The offsets come first: a copy takes the members in this order, and so ends with the exact values.
const auto registered =
    Class<RectTransform>("Zendra.RectTransform")
        .StoredProperty("offsetMin", &RectTransform::OffsetMin, &RectTransform::SetOffsetMin)
        .StoredProperty("offsetMax", &RectTransform::OffsetMax, &RectTransform::SetOffsetMax)
        .StoredProperty("anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin)
        .StoredProperty("anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax)
        .StoredProperty("pivot", &RectTransform::Pivot, &RectTransform::SetPivot)
        .StoredProperty("anchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition)
        .StoredProperty("sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta)
        .Property("rect", &RectTransform::GetRect);

} // namespace

Ref<RectTransform> RectTransform::Create(std::string name, Ref<Transform> parent) {
    const Ref<Transform> transform = GameObject::Create(std::move(name), &TypeOf<RectTransform>())->GetTransform();
    transform->SetParent(std::move(parent), false);
    return transform.As<RectTransform>();
}

// With position 10, size delta 100 and pivot 0.5 this is -40, and OffsetMax() is 60.
Vector2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - Vector2::Scale(SizeDelta(), Pivot());
}

Vector2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + Vector2::Scale(SizeDelta(), Vector2::One - Pivot());
}

void RectTransform::SetOffsets(Vector2 min, Vector2 max) {
    // The size goes first, since the next line reads it back.
    SetSizeDelta(max - min);
    SetAnchoredPosition(min + Vector2::Scale(SizeDelta(), Pivot()));
}

Vector2 RectTransform::AnchorSpan() const {
    return Vector2::Scale(AnchorMax() - AnchorMin(), ParentRect().Size());
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    const Vector2 min = GetRect().Min();
    const Vector2 max = GetRect().Max();
    return {TransformPoint({min.x, min.y, 0}), TransformPoint({min.x, max.y, 0}), TransformPoint({max.x, max.y, 0}),
            TransformPoint({max.x, min.y, 0})};
}

void RectTransform::OnPositionSet() {
    _frame.anchoredPosition = Vector2(LocalPosition()) - AnchorPoint();
}

void RectTransform::OnReparented(bool keptWorldPose) {
    // Must come before Arrange(), which would otherwise move the object to its old anchored
    // position under the new parent.
    if (keptWorldPose)
        OnPositionSet();
    Arrange();
}

void RectTransform::Set(Vector2 Frame::* member, Vector2 value) {
    if (Placed().*member == value)
        return;
    // Refused before it is stored, as Arrange() would spread a NaN or an infinity to position,
    // size and children.
    if (!value.IsFinite()) {
        Log::Error(fmt::format("The rectangle of \"{}\" cannot take {}.", Name(), value.ToString()), this);
        return;
    }
    _frame.*member = value;
    Arrange();
}

Rect RectTransform::ParentRect() const {
    const auto* parent = dynamic_cast<const RectTransform*>(Parent().Get());
    return parent ? parent->GetRect() : Rect();
}

Vector2 RectTransform::AnchorPoint() const {
    const Rect parent = ParentRect();
    // Anchors 0.2 and 0.6 with pivot 0.5 give 0.4; in a parent from -200 to 200 that is the point
    // -40.
    const Vector2 fraction = _frame.anchorMin + Vector2::Scale(_frame.anchorMax - _frame.anchorMin, _frame.pivot);
    return parent.Min() + Vector2::Scale(parent.Size(), fraction);
}

void RectTransform::Arrange() {
    _size = AnchorSpan() + _frame.sizeDelta;
    StoreLocalPosition(Vector3(AnchorPoint() + _frame.anchoredPosition, LocalPosition().z));
    // The children's places depend on this rectangle alone, so a mere move stops here. A new size
    // or pivot changes it and goes down the tree.
    if (std::exchange(_arranged, GetRect()) == GetRect())
        return;
    for (const Ref<Transform>& child : Children()) {
        if (auto* rect = dynamic_cast<RectTransform*>(child.Get()))
            rect->Arrange();
    }
}

} // namespace Zendra
