/*
 * Registers the canvas group's fields by name; controls and the sheet collector read them and work
 * out their effect.
 */
#include "engine/ui/canvas_group.h"

namespace Zendra {
namespace {

const auto registered = Class<CanvasGroup>("Zendra.CanvasGroup")
                            .Field("alpha", &CanvasGroup::alpha)
                            .Field("interactable", &CanvasGroup::interactable)
                            .Field("takesPointer", &CanvasGroup::takesPointer);

} // namespace
} // namespace Zendra
