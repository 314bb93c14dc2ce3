/*
 * Switches toggles, by click or by call, and keeps those of a group in step. Switch changes the
 * toggle first and then has the group put out the others; Join does the same for a toggle that is
 * already on when it enters. A toggle holds its group strongly and the group holds its toggles
 * weakly, so they do not keep each other alive in a circle. LateUpdate moves the mark after the
 * state.
 */
#include "engine/ui/toggle.h"

#include "engine/core/time.h"

namespace Zendra {
namespace {

constexpr float fadeSeconds = 0.1f;

const Registration registered[] = {
    Enum<MarkTransition>("Zendra.MarkTransition", {{"None", MarkTransition::None}, {"Fade", MarkTransition::Fade}}),
    Class<ToggleGroup>("Zendra.ToggleGroup")
        .Field("allowSwitchOff", &ToggleGroup::allowSwitchOff)
        .Property("activeToggle", &ToggleGroup::ActiveToggle),
};

} // namespace

std::vector<Ref<Toggle>> ToggleGroup::Toggles() const {
    std::vector<Ref<Toggle>> toggles;
    for (const Weak<Toggle>& toggle : _toggles) {
        if (toggle)
            toggles.push_back(toggle.Lock());
    }
    return toggles;
}

Ref<Toggle> ToggleGroup::ActiveToggle() const {
    const auto toggles = Toggles();
    const auto found = std::ranges::find_if(toggles, [](const Ref<Toggle>& toggle) { return toggle->IsOn(); });
    return found == toggles.end() ? nullptr : *found;
}

void ToggleGroup::OnEnable() {
    if (const Ref<Toggle> first = ActiveToggle())
        SwitchOffAllBut(first, true);
}

void ToggleGroup::SwitchOffAllBut(const Ref<Toggle>& kept, bool notify) {
    // All go off before any is told, so that a listener which fails or chooses anew finds the group in order.
    std::vector<Ref<Toggle>> switchedOff = Toggles();
    // Puts out all but the kept one, and drops from the list those that were off already, so that
    // only real changes are told.
    std::erase_if(switchedOff, [&](const Ref<Toggle>& it) { return it == kept || !std::exchange(it->_isOn, false); });
    for (const Ref<Toggle>& toggle : switchedOff) {
        // An earlier listener may have switched this one on again.
        if (notify && !toggle->_isOn)
            toggle->onValueChanged(false);
    }
}

const Registration Toggle::registered = Class<Toggle>("Zendra.Toggle")
                                            .StoredProperty("isOn", &Toggle::IsOn, &Toggle::SetIsOn)
                                            .StoredProperty("group", &Toggle::Group, &Toggle::SetGroup)
                                            .Field("mark", &Toggle::mark)
                                            .Field("transition", &Toggle::transition)
                                            .State("onValueChanged", &Toggle::onValueChanged)
                                            .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);

void Toggle::SetGroup(Ref<ToggleGroup> group) {
    if (group == _group)
        return;
    if (std::exchange(_joined, false) && _group)
        std::erase_if(_group->_toggles, [this](const Weak<Toggle>& toggle) { return toggle.Lock() == this; });
    _group = std::move(group);
    if (GetGameObject() && !GetGameObject()->IsDormant())
        Join();
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsUsable())
        SetIsOn(!_isOn);
}

void Toggle::Awake() {
    Join();
}

void Toggle::OnEnable() {
    // A step of 1 covers the whole way, so the mark does not fade when the toggle is enabled.
    MoveMark(1);
}

void Toggle::LateUpdate() {
    Control::LateUpdate();
    // A full fade takes fadeSeconds: a frame of 0.02 seconds moves the mark by 0.2.
    MoveMark(transition == MarkTransition::Fade ? Time::UnscaledDeltaTime() / fadeSeconds : 1);
}

void Toggle::Switch(bool on, bool notify) {
    if (on == _isOn || (!on && IsGoverned() && !_group->allowSwitchOff))
        return;
    const Ref<Toggle> self = this;
    _isOn = on;
    // The copy of the reference keeps the group alive while listeners run, since one of them may
    // give this toggle another group.
    if (on && IsGoverned())
        Ref(_group)->SwitchOffAllBut(self, notify);
    // A listener of another toggle may have switched this one back, and then the news would be out
    // of date.
    if (notify && _isOn == on)
        onValueChanged(on);
}

void Toggle::Join() {
    if (!_group || std::exchange(_joined, true))
        return;
    // Toggles that are gone leave the list here; until then Toggles skips them.
    std::erase_if(_group->_toggles, [](const Weak<Toggle>& toggle) { return !toggle; });
    _group->_toggles.emplace_back(this);
    if (_isOn && IsGoverned())
        Ref(_group)->SwitchOffAllBut(this, true);
}

void Toggle::MoveMark(float maxChange) const {
    if (mark)
        mark->fade = Math::MoveTowards(mark->fade, _isOn ? 1 : 0, maxChange);
}

} // namespace Zendra
