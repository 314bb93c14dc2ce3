/*
 * Keeps text components in step with the strings of the selected language. Components enter and
 * leave the system's list as they awake and are destroyed, and the first to awake creates the
 * system if needed. The system waits for the "ClientData" variable, then watches its
 * "Localization" and "User" items, and refreshes the texts once it has both. The language is
 * stored in the settings, and a change is also sent through the user item's command, whose reply
 * refreshes the texts again.
 */
#include "dataitems/localization/localization_system.h"

#include "appcore/variables/variables_storage_center.h"
#include "engine/services/device.h"
#include "engine/settings/settings.h"

namespace Ostwick::Localization {
namespace {

using namespace DataItemSystem;

// Clears the instance before the splash screen, so the first `Instance()` call after it creates a
// new system.
const StartupHook forgetInstance(StartupPhase::BeforeSplashScreen, &LocalizationSystem::StaticInitialization);

// `Item` has no registration member, so it is registered from outside the class and its fields
// have to be public.
const auto registeredItem = Class<LocalizationFonts::Item>("Ostwick.Localization.LocalizationFonts.Item")
                                .Field("language", &LocalizationFonts::Item::language)
                                .Field("font", &LocalizationFonts::Item::font);

} // namespace

const Registration LocalizationTextComponent::registered =
    Class<LocalizationTextComponent>("Ostwick.Localization.LocalizationTextComponent")
        .Field("_key", &LocalizationTextComponent::_key)
        .State("_lettraText", &LocalizationTextComponent::_lettraText)
        .Property("key", &LocalizationTextComponent::Key)
        .Method("SetKey", &LocalizationTextComponent::SetKey)
        .Method("SetText", &LocalizationTextComponent::SetText)
        .Method("SetFont", &LocalizationTextComponent::SetFont);

const Registration LocalizationSystem::registered =
    Class<LocalizationSystem>("Ostwick.Localization.LocalizationSystem")
        .State("_clientData", &LocalizationSystem::_clientData)
        .State("_localizationDataItem", &LocalizationSystem::_localizationDataItem)
        .State("_userDataItem", &LocalizationSystem::_userDataItem)
        .State("_texts", &LocalizationSystem::_texts)
        .Property(
            "_languagePPKey", +[] { return _languagePPKey; })
        .State("_selectedLanguage", &LocalizationSystem::_selectedLanguage)
        .Property("instance", &LocalizationSystem::Instance)
        .Method("StaticInitialization", &LocalizationSystem::StaticInitialization)
        .Property("selectedLanguage", &LocalizationSystem::SelectedLanguage)
        .Method("OnAwakeItem", &LocalizationSystem::OnAwakeItem)
        .Method("OnDestroyItem", &LocalizationSystem::OnDestroyItem)
        .Method("_UpdateText", &LocalizationSystem::ApplyText)
        .Method("UpdateText", &LocalizationSystem::UpdateText)
        .Method("UpdateAllTexts", &LocalizationSystem::UpdateAllTexts)
        .Method("CheckInited", &LocalizationSystem::CheckInited)
        .Method("GetSelectedLanguage", &LocalizationSystem::GetSelectedLanguage)
        .Method("ChangeSelectedLanguage", &LocalizationSystem::ChangeSelectedLanguage);

const Registration LocalizationFonts::registered =
    Class<LocalizationFonts>("Ostwick.Localization.LocalizationFonts")
        .Category("Ostwick/Localization/LocalizationFonts")
        .Field("_items", &LocalizationFonts::_items)
        .Method("GetFontByLanguage", &LocalizationFonts::GetFontByLanguage);

void LocalizationTextComponent::Awake() {
    LocalizationSystem::OnAwakeItem(this);
}

void LocalizationTextComponent::OnDestroy() {
    LocalizationSystem::OnDestroyItem(this);
}

void LocalizationTextComponent::SetKey(std::string key) {
    // The exchange stores the new key and returns the old one: going from "a" to "b" compares "a"
    // with "b" and updates, while setting "b" again does nothing. The key is in place before the
    // update because `ApplyText` reads it from the component. `key` must not be moved into the
    // exchange, as it is compared afterwards.
    if (std::exchange(_key, key) != key)
        LocalizationSystem::UpdateText(this);
}

const Ref<LettraText>& LocalizationTextComponent::LettraTextComponent() {
    // An empty result is not remembered, so a label added later is still found.
    if (!_lettraText)
        _lettraText = GetComponent<LettraText>();
    return _lettraText;
}

void LocalizationTextComponent::SetText(std::string text) {
    if (const Ref<LettraText>& label = LettraTextComponent())
        label->SetText(std::move(text));
    else
        Log::Error("lettraText == null", GetGameObject());
}

Ref<LocalizationSystem> LocalizationSystem::Instance() {
    // Creates the system on demand. Functions that must not bring it to life test `*_instance`
    // themselves instead of calling this.
    if (!*_instance)
        *_instance = CreatePersistent<LocalizationSystem>("LocalizationSystem");
    return *_instance;
}

void LocalizationSystem::StaticInitialization() {
    *_instance = nullptr;
}

void LocalizationSystem::Awake() {
    const auto onRoot = [this](const Value& root) {
        _clientData = root.AsObject<ClientData>();
        // Both watches need `_clientData`, so they start here and not directly in `Awake`. If both
        // items already exist, the first call fills one slot and updates nothing; the second
        // completes the pair and updates all texts.
        Watch("Localization", &LocalizationSystem::_localizationDataItem);
        Watch("User", &LocalizationSystem::_userDataItem);
    };
    ApplicationCore::VariablesStorageCenter::GetOrWaitAddVariable("ClientData", {this, onRoot});
}

// Fills the member `slot` points to, now if the item exists and again whenever one is created at
// the path. Does nothing when the root was no `ClientData`.
void LocalizationSystem::Watch(std::string_view keyPath, ItemSlot slot) {
    if (!_clientData)
        return;
    const ItemCallback onCreated{this, [this, slot](const Ref<ItemData>& item) {
                                     this->*slot = item;
                                     CheckInited();
                                 }};
    _clientData->SubscribeOnCreateItemData(keyPath, onCreated);
    // The subscription covers items created later, so one that is already there is passed to the
    // same callback by hand.
    if (const Ref<ItemData> existing = _clientData->GetItemDataByKeyPath(keyPath))
        onCreated(existing);
}

void LocalizationSystem::CheckInited() {
    // Runs after each slot is filled, so an item that is replaced later refreshes the texts as
    // well.
    if (_localizationDataItem && _userDataItem)
        UpdateAllTexts();
}

void LocalizationSystem::OnAwakeItem(const Ref<LocalizationTextComponent>& item) {
    // Listed even while the strings are still missing, so that `UpdateAllTexts` reaches the
    // component once they arrive.
    Instance()->_texts.push_back(item);
    UpdateText(item);
}

void LocalizationSystem::OnDestroyItem(const Ref<LocalizationTextComponent>& item) {
    // Avoids `Instance()`, which would create a new system just to remove a component from its
    // empty list.
    if (*_instance)
        std::erase((*_instance)->_texts, item);
}

void LocalizationSystem::ApplyText(const Ref<LocalizationTextComponent>& item) const {
    if (!_localizationDataItem || item->Key().empty())
        return;
    // A key without text leaves the label showing what it had. With `{"play":"Start"}` in
    // "localizedStrings", the key "play" sets "Start", while an unlisted key changes nothing.
    if (std::string text = TextOf(FieldOf(_localizationDataItem->jsonNode, "localizedStrings"), item->Key());
        !text.empty())
        item->SetText(std::move(text));
}

void LocalizationSystem::UpdateAllTexts() {
    for (const Ref<LocalizationTextComponent>& item : _texts)
        ApplyText(item);
}

std::string LocalizationSystem::GetSelectedLanguage() {
    // With no language chosen yet, the device's becomes the stored setting, so later calls return
    // it even if the device language changes.
    if (Settings::GetString(_languagePPKey).empty())
        Settings::SetString(_languagePPKey, Device::SystemLanguage());
    std::string language = Settings::GetString(_languagePPKey);
    // The member is a copy for an existing system; the setting is what counts, and reading the
    // language creates no system.
    if (*_instance)
        (*_instance)->_selectedLanguage = language;
    return language;
}

void LocalizationSystem::ChangeSelectedLanguage(const std::string& language) {
    if (language.empty())
        return;
    // Stored before the system is looked for, so the choice lasts even when there is none.
    Settings::SetString(_languagePPKey, language);
    // Without the system there is no "User" item to tell.
    const Ref<LocalizationSystem> system = *_instance;
    if (!system)
        return;
    system->_selectedLanguage = language;
    const Ref<ItemData>& user = system->_userDataItem;
    if (const Ref<ItemData> command = user ? user->GetItemDataByKeyPath("changeLocale") : nullptr) {
        // Sends, for example, `{"locale":"en"}`. The texts are refreshed in the reply, not here,
        // and the callback holds a reference to the system so that it still exists by then.
        // Without a user item or a "changeLocale" command, this call changes the stored language
        // but refreshes no text.
        command->SendWebRequest(command->MakeCommandSendData(JsonNode::NewObject({{"locale", language}})),
                                [system](const JsonNode&) { system->UpdateAllTexts(); });
    }
}

Ref<FontAsset> LocalizationFonts::GetFontByLanguage(std::string_view language) const {
    // Needs an exact match, and the first one wins. Null means either an unlisted language or an
    // item whose font is not set.
    const auto found = std::ranges::find(_items, language, &Item::language);
    return found == _items.end() ? nullptr : found->font;
}

} // namespace Ostwick::Localization
