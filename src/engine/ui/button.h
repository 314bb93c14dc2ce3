/*
 * Declares a control that turns pointer clicks into a callback.
 */
#pragma once

#include "engine/ui/control.h"

namespace Zendra {

class Button : public Control {
public:
    Callback<> onClick;

    void OnPointerClick(const PointerEvent& event) override;
};

} // namespace Zendra
