/*
 * Checks when a string table is fetched, for which language it is kept, and what the labels then
 * show. RunApplication plays one run of the program: it reboots, starts localization systems
 * against the fixture's game server, and reports the label's text with the locales asked for.
 * Settings outlive the reboot, so the runs within a test build on each other and their order
 * matters. Between runs a test changes the hash, the language or a stored value to see whether the
 * next run fetches.
 */
#include "engine/settings/settings.h"
#include "engine/ui/label.h"
#include "net/localization/localization_object.h"
#include "net/localization/localization_system.h"
#include "net/net_test.h"
#include "net/server/profile2.h"

namespace Karvo::Testing {
namespace {

using Quarnel::Localization::LocalizationSystem;

class StringTableThreadTest : public GameServerTest {
protected:
    /// One run of the application, whose server answers "strings" so, with a system of each of those further fields,
    /// started one after the other. Gives the text shown and the locales that "strings" asked for.
    std::pair<std::string, std::vector<std::string>> RunApplication(const std::string& hash,
                                                                    const std::string& stringsReply,
                                                                    const std::vector<std::string>& systems = {""}) {
        // Comes first, so that the client, the label and the systems belong to the new run. The
        // server is the fixture's and goes on from run to run.
        Reboot();
        MakeClient(server.Port());
        // "untouched" tells a run in which no table arrived from one whose table lacks the key,
        // since a missing key shows an empty text.
        const auto label = Spawn(R"({"components": [{"type": "Zendra.Label", "text": "untouched"},
            {"type": "Quarnel.Localization.LocalizationTextOld", "_key": "hi"}]})")
                               ->GetComponent<Label>();
        // The server's list of requests spans the whole test, so this count marks where the
        // present run begins.
        const size_t earlier = server.Requests().size();
        // Answers on this path for the whole run, while Exchange below puts in the metadata reply
        // for a single request to the same path.
        server.Serve("/game/flow", {stringsReply});
        for (const auto& fields : systems) {
            const auto system =
                Spawn(R"({"components": [{"type": "Quarnel.Localization.LocalizationSystem")" + fields + "}]}")
                    ->GetComponent<LocalizationSystem>();
            // Each system's sequence ends with a new locale list.
            const auto before = LocalizationSystem::GetLocalesList();
            // Completes at once without waiting for a table; that work goes on in the frames
            // stepped below.
            EXPECT_TRUE(system->Initialize().IsCompleted());
            // The hash is delivered once, after the first system is initialized, so later systems
            // start with it already there. Comparing addresses works because fields refers to the
            // element inside systems.
            if (&fields == &systems.front())
                Exchange({R"({"meta": {"data": [{"key": "Localization", "type": "Localization", "hash": ")" + hash +
                          "\"}]}}"});
            EXPECT_TRUE(StepUntil([&] { return LocalizationSystem::GetLocalesList() != before; }));
        }

        std::vector<std::string> locales;
        const auto requests = server.Requests();
        // The metadata exchange is among these requests too, so only bodies whose command is
        // "strings" count as a fetch.
        for (auto request = requests.begin() + static_cast<ptrdiff_t>(earlier); request != requests.end(); ++request) {
            const JsonNode body = JsonNode::Parse(request->body);
            if (body["command"] == JsonNode("strings"))
                locales.push_back(body["locale"].AsText());
        }
        return {label->GetText(), locales};
    }
};

TEST_F(StringTableThreadTest, FetchesOnlyWhenTheCacheLacksASoundTableOfThisVersionAndLanguage) {
    using testing::Pair;
    const auto table = [](const std::string& text) { return R"({"result": {"hi": ")" + text + "\"}}"; };
    LocalizationSystem::SetLanguage("Russian");

    // An error reply shows nothing, logs one failure and must not be kept as the table of v1: the
    // next run has the same hash and asks again.
    EXPECT_THAT(RunApplication("v1", R"({"error": 1})"), Pair("untouched", ElementsAre("Russian")));
    EXPECT_THAT(TakeFailures(), SizeIs(1));
    EXPECT_THAT(RunApplication("v1", table("Привет")), Pair("Привет", ElementsAre("Russian")));
    // Choosing the language already in use must not discard the kept table. The run below asks for
    // nothing and shows the old text, not "unused".
    LocalizationSystem::SetLanguage("Russian");
    EXPECT_THAT(RunApplication("v1", table("unused")), Pair("Привет", IsEmpty()));
    // A new hash alone causes a fetch, and after it a new language under the same hash does too.
    EXPECT_THAT(RunApplication("v2", table("Здравствуй")), Pair("Здравствуй", ElementsAre("Russian")));
    LocalizationSystem::SetLanguage("Turkish");
    EXPECT_THAT(RunApplication("v2", table("Selam")), Pair("Selam", ElementsAre("Turkish")));
    // Hash and language still match here, so only the broken JSON can be the reason for the fetch.
    Settings::SetString("locFile", "{");
    EXPECT_THAT(RunApplication("v2", table("Merhaba")), Pair("Merhaba", ElementsAre("Turkish")));

    // A system whose content names other settings keeps its table there.
    EXPECT_THAT(
        RunApplication("v3", table("Hoş geldin"), {R"(, "_dataItemHashKeepboxKey": "h", "_locFileKeepboxKey": "f")"}),
        Pair("Hoş geldin", ElementsAre("Turkish")));
    // The hash and the table went to the renamed settings, while "locHash" still holds v2 from the
    // last run with the default names.
    EXPECT_EQ(Settings::GetString("h"), "v3");
    EXPECT_EQ(JsonNode::Parse(Settings::GetString("f"))["hi"].AsText(), "Hoş geldin");
    EXPECT_EQ(Settings::GetString("locHash"), "v2");
}

TEST_F(StringTableThreadTest, AKeptTableServesOnlyTheLanguageItWasFetchedForWhicheverSystemsRun) {
    using testing::Pair;
    const std::string renamed = R"(, "_dataItemHashKeepboxKey": "h", "_locFileKeepboxKey": "f")";
    const auto table = [](const std::string& text) { return R"({"result": {"hi": ")" + text + "\"}}"; };
    LocalizationSystem::SetLanguage("Turkish");
    EXPECT_THAT(RunApplication("v1", table("Selam"), {renamed}), Pair("Selam", ElementsAre("Turkish")));

    // English is chosen in a run where no system has started yet.
    Reboot();
    // The hash stays v1 under the renamed settings, so only the language can show that the kept
    // Turkish table no longer fits.
    LocalizationSystem::SetLanguage("English");
    EXPECT_THAT(RunApplication("v1", table("Hello"), {renamed}), Pair("Hello", ElementsAre("English")));

    // A table kept before its language was kept beside it is fetched once more, and then kept with it.
    Settings::SetString("locHash", "v1");
    Settings::SetString("locFile", R"({"hi": "Merhaba"})");
    // Hash and JSON are both good, but no language is stored under the default names. The system
    // can't tell whose table it is, so it asks again and "Hello" replaces "Merhaba".
    EXPECT_THAT(RunApplication("v1", table("Hello")), Pair("Hello", ElementsAre("English")));
    EXPECT_EQ(Settings::GetString("locHash"), "v1");
    EXPECT_EQ(Settings::GetString("locHashLanguage"), "English");
    EXPECT_EQ(Settings::GetString("locFile"), R"({"hi":"Hello"})");
    EXPECT_EQ(Settings::GetString("SelectedLanguage"), "English");

    // Two systems with settings of their own, started in either order: both keep their tables, and a new language
    // reaches both.
    const std::vector<std::string> both = {"", renamed};
    // By now both systems hold a v1 table in English, one from the run just above and one from the
    // run before it, so neither asks.
    EXPECT_THAT(RunApplication("v1", table("unused"), both), Pair("Hello", IsEmpty()));
    LocalizationSystem::SetLanguage("Russian");
    // Two locales, one for each system: a table fetched by one does not spare the other its own
    // fetch.
    EXPECT_THAT(RunApplication("v1", table("Привет"), both), Pair("Привет", ElementsAre("Russian", "Russian")));
    EXPECT_THAT(RunApplication("v1", table("unused"), {renamed, ""}), Pair("Привет", IsEmpty()));
}

TEST_F(StringTableThreadTest, TheFoundItemAndAGivenTableServeTheElements) {
    EXPECT_FALSE(LocalizationSystem::GetLocalizationItemData());
    // Run for its effects alone: the exchange delivers the item that is looked up next.
    RunApplication("v7", R"({"result": {"hi": "Hello"}})");
    const auto item = LocalizationSystem::GetLocalizationItemData();
    ASSERT_TRUE(item);
    EXPECT_EQ(item, Quarnel::Server::Profile2::Get("Localization"));
    EXPECT_EQ(item->GetValueByKey("hash"), "v7");
    EXPECT_EQ(item->GetValueByKey("type"), "Localization");
    // Keys are matched with their case, so "Hash" finds nothing although "hash" does.
    EXPECT_EQ(item->GetValueByKey("Hash"), std::nullopt);

    // A table handed over by content is what the elements show from then on.
    LocalizationSystem::SetData(JsonNode::Parse(R"({"hi": "Hej", "bye": "Hej då"})"));
    EXPECT_EQ(LocalizationSystem::Data()["bye"].AsText(), "Hej då");
    // "gone" is not in the table, and its label must turn empty instead of keeping "untouched".
    for (const auto& [key, shown] : {std::pair{"hi", "Hej"}, {"bye", "Hej då"}, {"gone", ""}}) {
        const auto element = Spawn(R"({"components": [{"type": "Zendra.Label", "text": "untouched"},
            {"type": "Quarnel.Localization.LocalizationTextOld", "_key": ")" +
                                   std::string(key) + "\"}]}");
        // Called directly, so the label can be read without stepping a frame.
        element->GetComponent<Quarnel::Localization::LocalizationTextOld>()->UpdateLocalization();
        EXPECT_EQ(element->GetComponent<Label>()->GetText(), shown) << key;
    }
}

using DeviceLanguageTest = NetTest;

// With no language chosen, the locale is looked at anew on each call: the second value takes
// effect without a reboot.
TEST_F(DeviceLanguageTest, StandsInUntilThePlayerChooses) {
    for (const auto [locale, language] : {std::pair{"ru_RU.UTF-8", "Russian"}, {"C.UTF-8", "English"}}) {
        setenv("LC_ALL", locale, 1);
        EXPECT_EQ(LocalizationSystem::Language(), language);
    }
    // The environment belongs to the whole process, so the last locale would otherwise reach later
    // tests.
    unsetenv("LC_ALL");
}

} // namespace
} // namespace Karvo::Testing
