#include "ui/widgets/button_tags.h"

#include <map>

namespace Ostwick::UI {
namespace ButtonDisableInteractableByGlobalTagSystem {
namespace {

struct TaggedButtons {
    std::vector<Ref<ButtonTagComponent>> components;
    bool interactable = true;
};

PerBoot<std::map<std::string, TaggedButtons>> buttonsByTag;

void Apply(const Ref<ButtonTagComponent>& component, bool state) {
    if (const Ref<Button> button = component ? component->GetButton() : nullptr)
        button->SetInteractable(state);
}

const StartupHook initialize(StartupPhase::BeforeSplashScreen, &StaticInitialization);

const auto registered =
    StaticClass("Ostwick.UI.ButtonDisableInteractableByGlobalTagSystem")
        .Method("AddButtonDisableInteractableByGlobalTag", &AddButtonDisableInteractableByGlobalTag)
        .Method("RemoveButtonDisableInteractableByGlobalTag", &RemoveButtonDisableInteractableByGlobalTag)
        .Method("SetInteractableButtons", &SetInteractableButtons);

} // namespace

void StaticInitialization() {
    buttonsByTag->clear();
}

void AddButtonDisableInteractableByGlobalTag(const Ref<ButtonTagComponent>& component) {
    TaggedButtons& tagged = (*buttonsByTag)[component->Tag()];
    if (std::ranges::find(tagged.components, component) == tagged.components.end())
        tagged.components.push_back(component);
    Apply(component, tagged.interactable);
}

void RemoveButtonDisableInteractableByGlobalTag(const Ref<ButtonTagComponent>& component) {
    std::erase((*buttonsByTag)[component->Tag()].components, component);
}

void SetInteractableButtons(const std::string& tag, bool state) {
    TaggedButtons& tagged = (*buttonsByTag)[tag];
    tagged.interactable = state;
    for (const Ref<ButtonTagComponent>& component : tagged.components)
        Apply(component, state);
}

} // namespace ButtonDisableInteractableByGlobalTagSystem

const Registration ButtonTagComponent::registered = Class<ButtonTagComponent>("Ostwick.UI.ButtonTagComponent")
                                                        .Field("_tag", &ButtonTagComponent::_tag)
                                                        .State("_button", &ButtonTagComponent::_button)
                                                        .Property("tag", &ButtonTagComponent::Tag)
                                                        .Property("button", &ButtonTagComponent::GetButton);

Ref<Button> ButtonTagComponent::GetButton() {
    if (!_button)
        _button = GetComponent<Button>();
    return _button;
}

void ButtonTagComponent::Awake() {
    ButtonDisableInteractableByGlobalTagSystem::AddButtonDisableInteractableByGlobalTag(this);
}

void ButtonTagComponent::OnDestroy() {
    ButtonDisableInteractableByGlobalTagSystem::RemoveButtonDisableInteractableByGlobalTag(this);
}

} // namespace Ostwick::UI
