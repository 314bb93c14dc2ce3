#pragma once

#include "engine/ui/rect_transform.h"

namespace Zendra {

/// Lines up its active children, late in every frame. They keep their own length along the line.
class LayoutGroup : public Component {
public:
    /// Kept free at the left and right, and at the bottom and top.
    Vector2 padding;
    float spacing = 0;
    /// Where the children gather in the room that is left: (0, 0) is the bottom left, (1, 1) the top right.
    Vector2 alignment = {0, 1};
    /// Stretches the children across the line.
    bool stretchChildren = false;
    /// Makes its own rectangle as long as the line.
    bool fitChildren = false;

    void Arrange();

protected:
    explicit LayoutGroup(int axis) : _axis(axis) {}

private:
    void OnEnable() final;
    /// A scene's first frame has its input and its physics steps before its layout.
    void Start() final { Arrange(); }
    void OnDisable() final;
    /// `start` is the child's lower edge, from this rectangle's.
    void Place(RectTransform& child, float start, float length) const;

    int _axis;
};

/// From left to right.
class HorizontalLayoutGroup final : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(0) {}
};

/// From top to bottom.
class VerticalLayoutGroup final : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(1) {}
};

} // namespace Zendra
