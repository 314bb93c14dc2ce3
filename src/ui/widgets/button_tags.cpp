/*
 * Locks and unlocks buttons in groups that share a tag. One map lists the registered components of
 * each tag and the other remembers the tag's state, so the state outlasts the buttons. Components
 * enter in Awake and leave in OnDestroy, and Apply passes the state on to their buttons.
 */
#include "ui/widgets/button_tags.h"

#include <map>

namespace Ostwick::UI {
namespace ButtonDisableInteractableByGlobalTagSystem {
namespace {

/// A tag's list, once made, stays when it empties.
PerBoot<std::map<std::string, std::vector<Ref<ButtonTagComponent>>>> _dict;
/// A tag that is not here counts as interactable.
PerBoot<std::map<std::string, bool>> _interactableButtonsByTag;

// Does nothing for a null component or one whose object has no button.
void Apply(const Ref<ButtonTagComponent>& component, bool state) {
    if (const Ref<Button> button = component ? component->GetButton() : nullptr)
        button->SetInteractable(state);
}

const StartupHook initialize(StartupPhase::BeforeSplashScreen, &StaticInitialization);

const auto registered =
    StaticClass("Ostwick.UI.ButtonDisableInteractableByGlobalTagSystem")
        .Method("StaticInitialization", &StaticInitialization)
        .Method("AddButtonDisableInteractableByGlobalTag", &AddButtonDisableInteractableByGlobalTag)
        .Method("RemoveButtonDisableInteractableByGlobalTag", &RemoveButtonDisableInteractableByGlobalTag)
        .Method("SetInteractableButtons", &SetInteractableButtons);

} // namespace

// Forgets tags and states without calling Apply, so buttons keep whatever state they have.
void StaticInitialization() {
    _dict->clear();
    _interactableButtonsByTag->clear();
}

void AddButtonDisableInteractableByGlobalTag(const Ref<ButtonTagComponent>& component) {
    auto& components = (*_dict)[component->Tag()];
    // Keeps a component from being listed twice; adding it again still applies the state below.
    if (std::ranges::find(components, component) == components.end())
        components.push_back(component);
    // `try_emplace` stores true only when the tag has no entry. After
    // SetInteractableButtons("shop", false), a new "shop" button gets false; under an unseen tag
    // it gets true.
    Apply(component, _interactableButtonsByTag->try_emplace(component->Tag(), true).first->second);
}

// Looks under the component's present tag, so the tag must not change between adding and removing.
// The tag's state stays for buttons that come later.
void RemoveButtonDisableInteractableByGlobalTag(const Ref<ButtonTagComponent>& component) {
    if (const auto found = _dict->find(component->Tag()); found != _dict->end())
        std::erase(found->second, component);
}

void SetInteractableButtons(const std::string& tag, bool state) {
    (*_interactableButtonsByTag)[tag] = state;
    // Uses `find` and not `[]`, so setting a tag without buttons makes no empty list.
    const auto found = _dict->find(tag);
    if (found == _dict->end())
        return;
    // Taken first: a button may come or go while the states are applied.
    for (const Ref<ButtonTagComponent>& component : std::vector(found->second))
        Apply(component, state);
}

} // namespace ButtonDisableInteractableByGlobalTagSystem

const Registration ButtonTagComponent::registered = Class<ButtonTagComponent>("Ostwick.UI.ButtonTagComponent")
                                                        .Field("_tag", &ButtonTagComponent::_tag)
                                                        .State("_button", &ButtonTagComponent::_button)
                                                        .Property("tag", &ButtonTagComponent::Tag)
                                                        .Property("button", &ButtonTagComponent::GetButton);

// Looked up on first use and then kept. While none is found, each call looks again.
Ref<Button> ButtonTagComponent::GetButton() {
    if (!_button)
        _button = GetComponent<Button>();
    return _button;
}

void ButtonTagComponent::Awake() {
    ButtonDisableInteractableByGlobalTagSystem::AddButtonDisableInteractableByGlobalTag(this);
}

// Tied to destruction, not to disabling, so a disabled component still receives its tag's changes.
void ButtonTagComponent::OnDestroy() {
    ButtonDisableInteractableByGlobalTagSystem::RemoveButtonDisableInteractableByGlobalTag(this);
}

} // namespace Ostwick::UI
