#pragma once

#include "engine/scene/scriptlet.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/visual.h"

namespace Zendra {

/// Base of what the user operates. It tints a visual to show that it is pointed at, pressed or locked.
class Control : public Scriptlet, public IPressListener, public IHoverListener {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    /// Enabled and interactable, and no canvas group locks it.
    bool IsUsable() const;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;

protected:
    Control() = default;

    void LateUpdate() override;
    void OnDisable() override;

private:
    static const Registration registered;

    Ref<Visual> Tinted() const;

    bool _interactable = true;
    /// Absent takes the visual on its own object.
    Ref<Visual> _tinted;
    Color _hoverTint = {0.94f, 0.94f, 0.94f};
    Color _pressedTint = {0.75f, 0.75f, 0.75f};
    Color _lockedTint = {0.75f, 0.75f, 0.75f, 0.55f};
    bool _hovered = false;
    bool _pressed = false;
};

} // namespace Zendra
