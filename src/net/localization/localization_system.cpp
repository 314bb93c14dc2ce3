/*
 * Loads the string table in a background task that Initialize starts and does not wait for. The
 * task waits for the profile item, compares the item's hash and the current language with what the
 * settings hold, and takes either the kept table or a new one from the server. The table goes into
 * state shared by all static methods, and then the localized elements in the scenes are told to
 * read it from there. The locales request comes last.
 */
#include "net/localization/localization_system.h"

#include "engine/services/device.h"
#include "engine/settings/settings.h"
#include "net/localization/localization_object.h"
#include "net/server/profile2.h"
#include "net/server/requests.h"

namespace Quarnel::Localization {
namespace {

using Server::RequestCommand;

constexpr std::string_view LanguageSetting = "SelectedLanguage";

/// The two settings of one system, and a third beside its version that names the language the table was fetched for.
struct Keepbox {
    std::string hashKey;
    std::string tableKey;

    std::string LanguageKey() const { return hashKey + "Language"; }
};

// Shared by the static accessors and the loading task. The fields fill in the order of loading:
// the item, then the table, then the locales.
struct State {
    Ref<LocalizationItemData> item;
    JsonNode data;
    Ref<List> localesList;
};

PerBoot<State> state;

Task<Ref<LocalizationItemData>> WaitForItem() {
    // Looks once per frame and has no time limit, so without the item the load stays here. The
    // assignment also makes the item visible through GetLocalizationItemData.
    while (!(state->item = Server::Profile2::Get<LocalizationItemData>(LocalizationItemData::Key)))
        co_await NextFrame();
    co_return state->item;
}

/// Absent unless the settings hold a sound table of that version, fetched for that language. A table kept without its
/// language, from before languages were kept, is fetched again.
JsonNode CachedTable(const Keepbox& keepbox, const JsonNode& hash, std::string_view language) {
    // With "h1" kept for Russian, a record hash of "h2" misses, and so does "h1" once English is
    // selected.
    if (!Settings::HasKey(keepbox.hashKey) || hash != JsonNode(Settings::GetString(keepbox.hashKey)) ||
        Settings::GetString(keepbox.LanguageKey()) != language)
        return nullptr;
    // A kept text that does not parse counts as a miss, so the load goes on with a fetch instead
    // of failing.
    try {
        const JsonNode table = JsonNode::Parse(Settings::GetString(keepbox.tableKey));
        return table.IsObject() ? table : nullptr;
    } catch (const FormatError&) {
        return nullptr;
    }
}

Task<> FetchTable(Keepbox keepbox, std::string itemKey, std::string hash) {
    // Read once before the request, because SetLanguage may change the choice while the reply is
    // awaited; this copy tells which language the table belongs to.
    const std::string language = LocalizationSystem::Language();
    const auto result =
        co_await New<RequestCommand>(itemKey, "strings", JsonNode::NewObject({{"locale", language}}))->Send();
    // Leaves the table in memory and the settings as they were; LoadTable then updates the
    // elements from an earlier table if there is one.
    if (!result->Node().IsObject()) {
        Log::Error("The server sent no string table.");
        co_return;
    }
    // A language that was chosen meanwhile must not find this table in the cache, which may still hold one for it.
    if (language == LocalizationSystem::Language()) {
        Settings::SetString(keepbox.hashKey, hash);
        Settings::SetString(keepbox.LanguageKey(), language);
        Settings::SetString(keepbox.tableKey, result->Node().ToString());
    }
    // Set even when the language has changed meanwhile. After a switch from Russian to English
    // during the request, the Russian table is used in memory but not kept in the settings, and
    // the next loading looks for English.
    state->data = result->Node();
}

// Takes the setting names by value: Initialize passes a temporary and does not await the task, so
// a reference would dangle after the first suspension.
Task<> LoadTable(Keepbox keepbox) {
    const auto item = co_await WaitForItem();
    Log::Info("localizationItemData = " + item->ToString());

    const JsonNode hash = item->GetJsonNode()["hash"];
    const JsonNode cached = CachedTable(keepbox, hash, LocalizationSystem::Language());
    if (!cached.IsAbsent()) {
        state->data = cached;
        Log::Info(Format("1 localizationItemData data = {0}", cached));
    }
    Log::Info(Format("1-1 localizationItemData data = {0}", state->data));
    if (cached.IsAbsent())
        co_await FetchTable(keepbox, item->key, hash.AsText());
    Log::Info(Format("1-2 localizationItemData data = {0}", state->data));

    // Without any table the elements keep the texts that they were made with.
    if (!state->data.IsAbsent()) {
        for (const auto& element : SceneManager::FindComponents<LocalizationObject>())
            element->UpdateLocalization();
    }
    // Comes after the elements are updated, so a slow or failing locales request cannot hold back
    // the texts.
    co_await LocalizationSystem::DownloadLocalesList();
}

const StartupHook startup(StartupPhase::BeforeSplashScreen, &LocalizationSystem::StaticInitialize);

} // namespace

const Registration LocalizationSystem::registered =
    Class<LocalizationSystem>("Quarnel.Localization.LocalizationSystem")
        .Field("_dataItemHashKeepboxKey", &LocalizationSystem::_dataItemHashKeepboxKey)
        .Field("_locFileKeepboxKey", &LocalizationSystem::_locFileKeepboxKey)
        .Method("StaticInitialize", &LocalizationSystem::StaticInitialize)
        .Property("localizationItemData", &LocalizationSystem::GetLocalizationItemData)
        .Property("data", &LocalizationSystem::Data, &LocalizationSystem::SetData)
        .Property("language", &LocalizationSystem::Language, &LocalizationSystem::SetLanguage)
        .Method("DownloadLocalesList", &LocalizationSystem::DownloadLocalesList)
        .Method("GetLocalesList", &LocalizationSystem::GetLocalesList);

// Clears the item, the table and the locales in memory, but not the settings, so a kept table can
// still be found by the next load.
void LocalizationSystem::StaticInitialize() {
    *state = {};
}

Task<> LocalizationSystem::Initialize() {
    // Nothing awaits this task, so its faults are passed to LogFaults rather than to the caller of
    // Initialize.
    LoadTable({_dataItemHashKeepboxKey, _locFileKeepboxKey}).LogFaults(this);
    return Task<>::Completed();
}

Ref<LocalizationItemData> LocalizationSystem::GetLocalizationItemData() {
    return state->item;
}

JsonNode LocalizationSystem::Data() {
    return state->data;
}

// Replaces the table in memory alone: no element is updated and nothing is written to the
// settings.
void LocalizationSystem::SetData(JsonNode table) {
    state->data = std::move(table);
}

std::string LocalizationSystem::Language() {
    // An empty setting counts as no choice, so storing an empty language goes back to the
    // device's.
    std::string selected = Settings::GetString(LanguageSetting);
    return selected.empty() ? Device::SystemLanguage() : selected;
}

void LocalizationSystem::SetLanguage(std::string_view language) {
    Settings::SetString(LanguageSetting, language);
}

Task<> LocalizationSystem::DownloadLocalesList() {
    co_await New<RequestCommand>(LocalizationItemData::Key, "locales")->Send();
    state->localesList = New<List>(TypeOf<std::string>(), std::vector<Value>{"English", "Russian", "Turkish"});
}

Ref<List> LocalizationSystem::GetLocalesList() {
    return state->localesList;
}

} // namespace Quarnel::Localization
