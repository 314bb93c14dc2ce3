#pragma once

#include "engine/ui/toggle.h"
#include "foundation/prelude.h"

namespace Ostwick::UI {

/// A toggle on an object of the scene, which `Toggle3DSystem` flips when a click's ray hits its collider.
class Toggle3D final : public Toggle {};

/// The toggle of an item view, whichever kind its object has.
class ListItemViewToggle final : public Scriptlet {
public:
    /// Absent while the object has no toggle of either kind.
    Ref<Toggle> GetToggle();
    /// Adds one when the object has none.
    Ref<Toggle3D> GetToggle3D();

    bool IsOn() { return Presented()->IsOn(); }
    void SetIsOn(bool on) { Presented()->SetIsOn(on); }
    void SetIsOnWithoutNotify(bool on) { Presented()->SetIsOnWithoutNotify(on); }
    Callback<bool>& OnValueChanged() { return Presented()->onValueChanged; }
    Ref<ToggleGroup> Group() { return Presented()->Group(); }
    void SetGroup(Ref<ToggleGroup> group) { Presented()->SetGroup(std::move(group)); }

private:
    static const Registration registered;

    void Awake() override { Presented(); }
    Ref<Toggle> Presented() { return GetToggle() ? _toggle : Ref<Toggle>(GetToggle3D()); }

    Ref<Toggle> _toggle;
    Ref<Toggle3D> _toggle3D;
};

} // namespace Ostwick::UI
