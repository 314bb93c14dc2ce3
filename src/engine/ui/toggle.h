#pragma once

#include "engine/ui/control.h"

namespace Zendra {

class Toggle;

/// Keeps at most one of its toggles on, while it is enabled.
class ToggleGroup : public Scriptlet {
public:
    /// When false, the toggle that is on goes off only by another one going on.
    bool allowSwitchOff = false;

    /// In order of joining. A toggle joins when it wakes or is given the group, and stays while it is inactive.
    std::vector<Ref<Toggle>> Toggles() const;
    /// The first one that is on, if any.
    Ref<Toggle> ActiveToggle() const;

protected:
    /// Of several that are on, the first stays on.
    void OnEnable() override;

private:
    friend class Toggle;

    void SwitchOffAllBut(const Ref<Toggle>& kept, bool notify);

    std::vector<Weak<Toggle>> _toggles;
};

/// How a toggle's mark comes and goes.
enum class MarkTransition { None, Fade };

class Toggle : public Control {
public:
    /// Raised only by a change. In a group, the toggle that goes off is told first.
    Callback<bool> onValueChanged;
    /// Shown while it is on.
    Ref<Visual> mark;
    MarkTransition transition = MarkTransition::Fade;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on) { Switch(on, true); }
    void SetIsOnWithoutNotify(bool on) { Switch(on, false); }

    const Ref<ToggleGroup>& Group() const { return _group; }
    /// If it is on, the group's other toggles go off.
    void SetGroup(Ref<ToggleGroup> group);

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    friend class ToggleGroup;

    static const Registration registered;

    void Switch(bool on, bool notify);
    void Join();
    bool IsGoverned() const { return _joined && _group && _group->IsActiveAndEnabled(); }
    void MoveMark(float maxChange) const;

    Ref<ToggleGroup> _group;
    bool _isOn = false;
    bool _joined = false;
};

} // namespace Zendra
