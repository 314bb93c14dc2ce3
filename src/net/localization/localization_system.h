#pragma once

#include "net/localization/localization_item_data.h"
#include "shell/app/system_base.h"

namespace Quarnel::Localization {

/// Gets the string table of the selected language from the game server, keeps it in the settings for as long as its
/// version and its language last, and hands it to the localized elements.
class LocalizationSystem final : public SystemBase {
public:
    static void StaticInitialize();

    /// Completes at once; the table comes after the profile has brought its item.
    Task<> Initialize() override;

    /// Absent until it is found.
    static Ref<LocalizationItemData> GetLocalizationItemData();
    /// Texts by key; absent until loaded.
    static JsonNode Data();
    static void SetData(JsonNode table);

    /// The player's choice, or else the device's language.
    static std::string Language();
    /// Takes effect with the next loading.
    static void SetLanguage(std::string_view language);

    static Task<> DownloadLocalesList();
    /// Absent until the first download has ended.
    static Ref<List> GetLocalesList();

private:
    static const Registration registered;

    /// The settings that keep the table's version and the table; the language of the table is kept beside the version,
    /// under the version's key followed by "Language".
    std::string _dataItemHashKeepboxKey = "locHash";
    std::string _locFileKeepboxKey = "locFile";
};

} // namespace Quarnel::Localization
