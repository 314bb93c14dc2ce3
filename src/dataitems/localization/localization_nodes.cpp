/*
 * Wraps the localization system in three graph nodes: one changes the selected language, one reads
 * it and one gives a text component a new key. They keep no state of their own, so their
 * registrations list no members.
 */
#include "dataitems/localization/localization_system.h"

namespace Ostwick::Localization {
namespace {

class LocalizationSystemChangeSelectedLanguage final : public Unit {
    void Definition() override {
        auto language = ValueInput<std::string>("language");
        GuardedAction("enter", "exit", [=](Flow& flow) {
            // The port has no default, so it is read only when connected. Otherwise the empty
            // string is passed, which `ChangeSelectedLanguage` ignores.
            LocalizationSystem::ChangeSelectedLanguage(language.IsConnected() ? flow.Get(language) : "");
        });
    }
};

class LocalizationSystemGetSelectedLanguage final : public Unit {
    void Definition() override {
        GuardedOutput("language", std::optional<std::string>(),
                      [](Flow&) { return LocalizationSystem::GetSelectedLanguage(); });
    }
};

class LocalizationTextComponentSetKey final : public Unit {
    void Definition() override {
        auto component = SelfInput<Ref<LocalizationTextComponent>>("component");
        auto key = ValueInput<std::string>("key", "");
        GuardedAction("enter", "exit", [=](Flow& flow) {
            // Both inputs are read before `SetKey`, so a failed read leaves the label as it was.
            const Ref<LocalizationTextComponent> label = flow.Get(component);
            std::string given = flow.Get(key);
            label->SetKey(std::move(given));
        });
    }
};

constexpr std::string_view category = "_Ostwick/Localization";

const Registration registered[] = {
    Node<LocalizationSystemChangeSelectedLanguage>("Ostwick.Localization.LocalizationSystemChangeSelectedLanguage")
        .Category(category),
    Node<LocalizationSystemGetSelectedLanguage>("Ostwick.Localization.LocalizationSystemGetSelectedLanguage")
        .Category(category),
    Node<LocalizationTextComponentSetKey>("Ostwick.Localization.LocalizationTextComponentSetKey").Category(category),
};

} // namespace
} // namespace Ostwick::Localization
