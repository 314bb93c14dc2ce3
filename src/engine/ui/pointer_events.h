#pragma once

#include "engine/input/input.h"
#include "engine/scene/component.h"

namespace Zendra {

/// What the mouse or a finger does to the interface. Positions are in screen pixels from the bottom left.
struct PointerEvent {
    int pointer = Input::Mouse;
    Vector2 position;
    /// Since the pointer's last event.
    Vector2 delta;
    Vector2 pressPosition;
    /// The frontmost element under it, if any.
    Ref<GameObject> hit;
};

// An event goes to the enabled listeners on the element under the pointer or, if it has none of that kind, on the
// nearest object above it that has. It never reaches what lies behind the element.

class IPressListener {
public:
    virtual ~IPressListener() = default;
    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    /// Wherever the pointer is by then; also when another object's drag takes it over.
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}
    /// After `OnPointerUp`, if it was let go over the same object and dragged nothing.
    virtual void OnPointerClick(const PointerEvent& /*event*/) {}
};

class IDragListener {
public:
    virtual ~IDragListener() = default;
    /// The held pointer has left the place of the press; `OnDrag` follows at once.
    virtual void OnDragStart(const PointerEvent& /*event*/) {}
    virtual void OnDrag(const PointerEvent& event) = 0;
    virtual void OnDragEnd(const PointerEvent& /*event*/) {}
};

class IHoverListener {
public:
    virtual ~IHoverListener() = default;
    virtual void OnPointerEnter(const PointerEvent& event) = 0;
    virtual void OnPointerExit(const PointerEvent& event) = 0;
};

/// The elements that take the pointer at a screen position, the frontmost first.
std::vector<Ref<GameObject>> RaycastInterface(Vector2 screenPosition);

} // namespace Zendra
