#pragma once

#include "engine/ui/pointer_events.h"
#include "foundation/prelude.h"

namespace Ostwick::UI {

/// Raises the presses on its object as events that code can subscribe to.
class OnUIEventsDetector final : public Scriptlet, public IPressListener {
public:
    Callback<PointerEvent> OnPointerDownEvent;
    Callback<PointerEvent> OnPointerUpEvent;
    Callback<PointerEvent> OnPointerClickEvent;

    void OnPointerDown(const PointerEvent& event) override { OnPointerDownEvent(event); }
    void OnPointerUp(const PointerEvent& event) override { OnPointerUpEvent(event); }
    void OnPointerClick(const PointerEvent& event) override { OnPointerClickEvent(event); }
};

} // namespace Ostwick::UI
