/*
 * Tracks whether the pointer is over a control or pressing it, and shows this as a tint. The
 * pointer events only set flags; LateUpdate derives the tint from them and from IsUsable each
 * time, so a change in a canvas group needs no notice.
 */
#include "engine/ui/control.h"

#include "engine/ui/canvas_group.h"

namespace Zendra {

const Registration Control::registered =
    Class<Control>("Zendra.Control")
        .StoredProperty("interactable", &Control::Interactable, &Control::SetInteractable)
        .Field("tinted", &Control::_tinted)
        .Field("hoverTint", &Control::_hoverTint)
        .Field("pressedTint", &Control::_pressedTint)
        .Field("lockedTint", &Control::_lockedTint);

bool Control::IsUsable() const {
    return _interactable && IsActiveAndEnabled() &&
           std::ranges::none_of(GetComponentsInParent<CanvasGroup>(),
                                [](const Ref<CanvasGroup>& group) { return group->Enabled() && !group->interactable; });
}

void Control::OnPointerDown(const PointerEvent&) {
    _pressed = true;
}

void Control::OnPointerUp(const PointerEvent&) {
    _pressed = false;
}

void Control::OnPointerEnter(const PointerEvent&) {
    _hovered = true;
}

void Control::OnPointerExit(const PointerEvent&) {
    _hovered = false;
}

void Control::LateUpdate() {
    // Locked outranks pressed, and pressed outranks hovered.
    if (const Ref<Visual> visual = Tinted())
        visual->tint = !IsUsable() ? _lockedTint : _pressed ? _pressedTint : _hovered ? _hoverTint : Color::White;
}

void Control::OnDisable() {
    // Otherwise a control that is enabled again would show an old hover or press.
    _hovered = _pressed = false;
    if (const Ref<Visual> visual = Tinted())
        visual->tint = Color::White;
}

Ref<Visual> Control::Tinted() const {
    return _tinted ? _tinted : GetComponent<Visual>();
}

} // namespace Zendra
