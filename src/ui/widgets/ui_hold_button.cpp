/*
 * Registers the hold button, making its pressed state readable by name.
 */
#include "ui/widgets/ui_hold_button.h"

namespace Quarnel::Utils {
namespace {

const auto registered = Class<UIHoldButton>("Quarnel.Utils.UIHoldButton").Property("pressed", &UIHoldButton::Pressed);

} // namespace
} // namespace Quarnel::Utils
