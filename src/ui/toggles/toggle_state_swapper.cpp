/*
 * Shows a toggle's state through two optional objects, of which one is active while the other is
 * not. The toggle's change event, OnEnable and Start all lead to the same method, which applies
 * the state.
 */
#include "engine/ui/toggle.h"
#include "foundation/prelude.h"

namespace {

using namespace Zendra;

/// Shows one object while a toggle is on and another while it is off, also when it is disabled itself.
class ToggleStateSwapper final : public Scriptlet {
public:
    void OnTargetToggleValueChanged(bool newValue) {
        // Either object may be left unset; the other still follows the toggle.
        if (_on)
            _on->SetActive(newValue);
        if (_off)
            _off->SetActive(!newValue);
    }

private:
    static const Registration registered;

    void OnEnable() override {
        const Callback<bool> listener = {this, &ToggleStateSwapper::OnTargetToggleValueChanged};
        _targetToggle->transition = MarkTransition::None;
        // Removed before it is added, so that enabling again does not leave two listeners. Nothing
        // here removes it on disable, so the objects keep following the toggle.
        _targetToggle->onValueChanged -= listener;
        _targetToggle->onValueChanged += listener;
        // The event reports only later changes, so the present state is applied by hand.
        OnTargetToggleValueChanged(_targetToggle->IsOn());
    }

    void Start() override { OnTargetToggleValueChanged(_targetToggle->IsOn()); }

    Ref<Toggle> _targetToggle;
    Ref<GameObject> _on;
    Ref<GameObject> _off;
};

const Registration ToggleStateSwapper::registered =
    Class<ToggleStateSwapper>("ToggleStateSwapper")
        .Field("_targetToggle", &ToggleStateSwapper::_targetToggle)
        .Field("_on", &ToggleStateSwapper::_on)
        .Field("_off", &ToggleStateSwapper::_off)
        .Method("OnTargetToggleValueChanged", &ToggleStateSwapper::OnTargetToggleValueChanged);

} // namespace
