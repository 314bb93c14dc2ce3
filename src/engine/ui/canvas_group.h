#pragma once

#include "engine/scene/component.h"

namespace Zendra {

/// While enabled, governs all interface elements on its object and below. Nested groups add up.
class CanvasGroup final : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    /// When false, the pointer passes through to what lies behind.
    bool takesPointer = true;
};

} // namespace Zendra
