/*
 * Registers the button and raises onClick for a click only while the control is usable.
 */
#include "engine/ui/button.h"

namespace Zendra {
namespace {

const auto registered = Class<Button>("Zendra.Button").State("onClick", &Button::onClick);

} // namespace

void Button::OnPointerClick(const PointerEvent&) {
    if (IsUsable())
        onClick();
}

} // namespace Zendra
