#pragma once

#include "dataitems/tree/client_data.h"
#include "engine/ui/font_asset.h"
#include "engine/ui/label.h"

namespace Ostwick::Localization {

/// A label that shows the text of a string key in the selected language.
class LocalizationTextComponent final : public Scriptlet {
public:
    const std::string& Key() const { return _key; }
    void SetKey(std::string key);
    void SetText(std::string text);
    void SetFont(const Ref<FontAsset>& font) { LettraTextComponent()->style.bold = font->bold; }

private:
    static const Registration registered;

    void Awake() override;
    void OnDestroy() override;
    /// Looked up once; absent when the object has none.
    const Ref<LettraText>& LettraTextComponent();

    std::string _key;
    Ref<LettraText> _lettraText;
};

/// Keeps the labels in step with "localizedStrings" of the data item "Localization".
class LocalizationSystem final : public Scriptlet {
public:
    static Ref<LocalizationSystem> Instance();
    static void StaticInitialization();

    static void OnAwakeItem(const Ref<LocalizationTextComponent>& item);
    static void OnDestroyItem(const Ref<LocalizationTextComponent>& item);
    /// A key without a text leaves the label as it is.
    static void UpdateText(const Ref<LocalizationTextComponent>& item) { Instance()->ApplyText(item); }
    void UpdateAllTexts();
    /// Updates all labels once "Localization" and "User" have both arrived.
    void CheckInited();

    /// The stored language; at first the device's, which is then stored.
    static std::string GetSelectedLanguage();
    std::string SelectedLanguage() const {
        return _selectedLanguage.empty() ? GetSelectedLanguage() : _selectedLanguage;
    }
    /// Stores it and tells the server, whose reply brings the new strings.
    static void ChangeSelectedLanguage(const std::string& language);

private:
    using ItemSlot = Ref<DataItemSystem::ItemData> LocalizationSystem::*;

    static const Registration registered;
    static inline PerBoot<Ref<LocalizationSystem>> _instance;
    static constexpr std::string_view _languagePPKey = "ppSelectedLanguage";

    void Awake() override;
    void Watch(std::string_view keyPath, ItemSlot slot);
    void ApplyText(const Ref<LocalizationTextComponent>& item) const;

    Ref<DataItemSystem::ClientData> _clientData;
    Ref<DataItemSystem::ItemData> _localizationDataItem;
    Ref<DataItemSystem::ItemData> _userDataItem;
    std::vector<Ref<LocalizationTextComponent>> _texts;
    std::string _selectedLanguage;
};

class LocalizationFonts final : public Asset {
public:
    struct Item {
        std::string language;
        Ref<FontAsset> font;
    };

    /// Absent when there is none.
    Ref<FontAsset> GetFontByLanguage(std::string_view language) const;

private:
    static const Registration registered;

    std::vector<Item> _items;
};

} // namespace Ostwick::Localization
