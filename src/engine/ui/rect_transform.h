#pragma once

#include "engine/core/geometry.h"
#include "engine/scene/transform.h"

#include <array>

namespace Zendra {

/// The transform of an interface element: a rectangle that hangs between two anchors in its parent's rectangle.
/// Anchors, pivot, offsets, size and position agree after every call, here and in all rectangles below.
class RectTransform final : public Transform {
public:
    /// The transform of that component's object; an InvalidCastError when it is a plain one.
    static Ref<RectTransform> Of(const Component& component) { return component.GetTransform().Cast<RectTransform>(); }
    /// A new object with a rect transform.
    static Ref<RectTransform> Create(std::string name, Ref<Transform> parent = nullptr);

    // Fractions of the parent's rectangle. These three setters keep the anchored position and the size delta.
    Vector2 AnchorMin() const { return Placed().anchorMin; }
    void SetAnchorMin(Vector2 anchor) { Set(&Frame::anchorMin, anchor); }
    Vector2 AnchorMax() const { return Placed().anchorMax; }
    void SetAnchorMax(Vector2 anchor) { Set(&Frame::anchorMax, anchor); }
    /// The fraction of its own rectangle at which its position lies.
    Vector2 Pivot() const { return Placed().pivot; }
    void SetPivot(Vector2 pivot) { Set(&Frame::pivot, pivot); }

    /// Of the pivot, from the point at the same fraction of the way between the anchors.
    Vector2 AnchoredPosition() const { return Placed().anchoredPosition; }
    void SetAnchoredPosition(Vector2 position) { Set(&Frame::anchoredPosition, position); }
    /// Its size less the distance between the anchors.
    Vector2 SizeDelta() const { return Placed().sizeDelta; }
    void SetSizeDelta(Vector2 delta) { Set(&Frame::sizeDelta, delta); }

    /// Of each corner from its anchor. Setting one leaves the other corner where it is.
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 offset) { SetOffsets(offset, OffsetMax()); }
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 offset) { SetOffsets(OffsetMin(), offset); }
    void SetOffsets(Vector2 min, Vector2 max);

    /// In its own space, whose origin is the pivot.
    Rect GetRect() const { return {-Vector2::Scale(Pivot(), _size), _size}; }
    /// Resizes about the pivot and keeps the anchors.
    void Resize(Vector2 size) { SetSizeDelta(size - AnchorSpan()); }
    /// The distance between the anchors; zero under a plain transform.
    Vector2 AnchorSpan() const;
    /// Bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> WorldCorners() const;

private:
    static constexpr Vector2 DefaultSize = {100, 100};

    struct Frame {
        Vector2 anchorMin = {0.5f, 0.5f};
        Vector2 anchorMax = {0.5f, 0.5f};
        Vector2 pivot = {0.5f, 0.5f};
        Vector2 anchoredPosition;
        Vector2 sizeDelta = DefaultSize;
    };

    void OnPositionSet() override;
    void OnReparented(bool keptWorldPose) override;

    const Frame& Placed() const {
        RequireAlive();
        return _frame;
    }
    void Set(Vector2 Frame::* member, Vector2 value);
    Rect ParentRect() const;
    Vector2 AnchorPoint() const;
    void Arrange();

    Frame _frame;
    Vector2 _size = DefaultSize;
    /// The rectangle that the children were last arranged in.
    Rect _arranged = {DefaultSize / -2, DefaultSize};
};

} // namespace Zendra
