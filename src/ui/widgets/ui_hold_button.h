#pragma once

#include "engine/ui/pointer_events.h"
#include "foundation/prelude.h"

namespace Quarnel::Utils {

/// An element that tells whether a pointer is holding it.
class UIHoldButton final : public Scriptlet, public IPressListener {
public:
    bool Pressed() const { return _pressed; }

    void OnPointerDown(const PointerEvent& /*event*/) override { _pressed = true; }
    void OnPointerUp(const PointerEvent& /*event*/) override { _pressed = false; }

private:
    /// A button that is hidden while held never hears of the release.
    void OnEnable() override { _pressed = false; }

    bool _pressed = false;
};

} // namespace Quarnel::Utils
