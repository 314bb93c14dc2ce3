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
    /// One run of the application, whose server answers "strings" so, with a system of those further fields. Gives the
    /// text shown and the locale asked for.
    std::pair<std::string, std::string> RunApplication(const std::string& hash, const std::string& stringsReply,
                                                       const std::string& systemFields = {}) {
        Reboot();
        MakeClient(server.Port());
        const auto label = Spawn(R"({"components": [{"type": "Zendra.Label", "text": "untouched"},
            {"type": "Quarnel.Localization.LocalizationTextOld", "_key": "hi"}]})")
                               ->GetComponent<Label>();
        const auto system =
            Spawn(R"({"components": [{"type": "Quarnel.Localization.LocalizationSystem")" + systemFields + "}]}")
                ->GetComponent<LocalizationSystem>();
        EXPECT_TRUE(system->Initialize().IsCompleted());

        const size_t earlier = server.Requests().size();
        server.Serve("/game/flow", {stringsReply});
        Exchange({R"({"meta": {"data": [{"key": "Localization", "type": "Localization", "hash": ")" + hash + "\"}]}}"});
        EXPECT_TRUE(StepUntil([] { return static_cast<bool>(LocalizationSystem::GetLocalesList()); }));
        return {label->GetText(), JsonNode::Parse(server.Requests().at(earlier + 1).body)["locale"].AsText()};
    }
};

TEST_F(StringTableThreadTest, FetchesOnlyWhenTheCacheLacksASoundTableOfThisVersionAndLanguage) {
    using testing::Pair;
    const auto table = [](const std::string& text) { return R"({"result": {"hi": ")" + text + "\"}}"; };
    LocalizationSystem::SetLanguage("Russian");

    EXPECT_THAT(RunApplication("v1", R"({"error": 1})"), Pair("untouched", "Russian"));
    EXPECT_THAT(TakeFailures(), SizeIs(1));
    EXPECT_THAT(RunApplication("v1", table("Привет")), Pair("Привет", "Russian"));
    LocalizationSystem::SetLanguage("Russian");
    EXPECT_THAT(RunApplication("v1", table("unused")), Pair("Привет", ""));
    EXPECT_THAT(RunApplication("v2", table("Здравствуй")), Pair("Здравствуй", "Russian"));
    LocalizationSystem::SetLanguage("Turkish");
    EXPECT_THAT(RunApplication("v2", table("Selam")), Pair("Selam", "Turkish"));
    Settings::SetString("locFile", "{");
    EXPECT_THAT(RunApplication("v2", table("Merhaba")), Pair("Merhaba", "Turkish"));

    // A system whose content names other settings keeps its table there.
    EXPECT_THAT(
        RunApplication("v3", table("Hoş geldin"), R"(, "_dataItemHashKeepboxKey": "h", "_locFileKeepboxKey": "f")"),
        Pair("Hoş geldin", "Turkish"));
    EXPECT_EQ(Settings::GetString("h"), "v3");
    EXPECT_EQ(JsonNode::Parse(Settings::GetString("f"))["hi"].AsText(), "Hoş geldin");
    EXPECT_EQ(Settings::GetString("locHash"), "v2");
}

TEST_F(StringTableThreadTest, ANewLanguageForgetsTheVersionWhereTheStartedSystemKeepsIt) {
    using testing::Pair;
    const std::string renamed = R"(, "_dataItemHashKeepboxKey": "h", "_locFileKeepboxKey": "f")";
    const auto table = [](const std::string& text) { return R"({"result": {"hi": ")" + text + "\"}}"; };
    LocalizationSystem::SetLanguage("Russian");
    EXPECT_THAT(RunApplication("v1", table("Привет"), renamed), Pair("Привет", "Russian"));
    Settings::SetString("locHash", "v1");

    LocalizationSystem::SetLanguage("Turkish");
    EXPECT_FALSE(Settings::HasKey("h"));
    EXPECT_EQ(Settings::GetString("locHash"), "v1");
    EXPECT_THAT(RunApplication("v1", table("Selam"), renamed), Pair("Selam", "Turkish"));

    // Before any system has started, the version is where a system keeps it by default.
    Reboot();
    LocalizationSystem::SetLanguage("English");
    EXPECT_FALSE(Settings::HasKey("locHash"));
    EXPECT_EQ(Settings::GetString("h"), "v1");
}

TEST_F(StringTableThreadTest, TheFoundItemAndAGivenTableServeTheElements) {
    EXPECT_FALSE(LocalizationSystem::GetLocalizationItemData());
    RunApplication("v7", R"({"result": {"hi": "Hello"}})");
    const auto item = LocalizationSystem::GetLocalizationItemData();
    ASSERT_TRUE(item);
    EXPECT_EQ(item, Quarnel::Server::Profile2::Get("Localization"));
    EXPECT_EQ(item->GetValueByKey("hash"), "v7");
    EXPECT_EQ(item->GetValueByKey("type"), "Localization");
    EXPECT_EQ(item->GetValueByKey("Hash"), std::nullopt);

    // A table handed over by content is what the elements show from then on.
    LocalizationSystem::SetData(JsonNode::Parse(R"({"hi": "Hej", "bye": "Hej då"})"));
    EXPECT_EQ(LocalizationSystem::Data()["bye"].AsText(), "Hej då");
    for (const auto& [key, shown] : {std::pair{"hi", "Hej"}, {"bye", "Hej då"}, {"gone", ""}}) {
        const auto element = Spawn(R"({"components": [{"type": "Zendra.Label", "text": "untouched"},
            {"type": "Quarnel.Localization.LocalizationTextOld", "_key": ")" +
                                   std::string(key) + "\"}]}");
        element->GetComponent<Quarnel::Localization::LocalizationTextOld>()->UpdateLocalization();
        EXPECT_EQ(element->GetComponent<Label>()->GetText(), shown) << key;
    }
}

using DeviceLanguageTest = NetTest;

TEST_F(DeviceLanguageTest, StandsInUntilThePlayerChooses) {
    for (const auto [locale, language] : {std::pair{"ru_RU.UTF-8", "Russian"}, {"C.UTF-8", "English"}}) {
        setenv("LC_ALL", locale, 1);
        EXPECT_EQ(LocalizationSystem::Language(), language);
    }
    unsetenv("LC_ALL");
}

} // namespace
} // namespace Karvo::Testing
