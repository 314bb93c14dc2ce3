#pragma once

#include "engine/ui/button.h"
#include "foundation/prelude.h"

namespace Ostwick::UI {

/// Puts the button on its object under a tag, by which it is locked and unlocked.
class ButtonTagComponent final : public Scriptlet {
public:
    const std::string& Tag() const { return _tag; }
    /// Absent when its object has none.
    Ref<Button> GetButton();

private:
    static const Registration registered;

    void Awake() override;
    void OnDestroy() override;

    std::string _tag;
    Ref<Button> _button;
};

namespace ButtonDisableInteractableByGlobalTagSystem {

void StaticInitialization();
/// The button takes its tag's state; a tag that was never set is interactable.
void AddButtonDisableInteractableByGlobalTag(const Ref<ButtonTagComponent>& component);
void RemoveButtonDisableInteractableByGlobalTag(const Ref<ButtonTagComponent>& component);
/// Also for the buttons that come later.
void SetInteractableButtons(const std::string& tag, bool state);

} // namespace ButtonDisableInteractableByGlobalTagSystem
} // namespace Ostwick::UI
