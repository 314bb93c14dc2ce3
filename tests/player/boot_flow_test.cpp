/*
 * Boots the sample's content and follows it from the Boot scene to the lobby, with a GameServer in
 * the same process behind a loopback listener. The fixture settles the server's address first, so
 * a test can call StartServer before Boot or only later, after the boot has failed. Progress is
 * seen through the log: AwaitLogged steps the engine until a text turns up, and the state is then
 * read from the tree under the ClientData variable. Log lines and failures that were taken are
 * gone from later checks, so the order of the Take calls matters.
 */
#include "appcore/variables/variables_storage_center.h"
#include "dataitems/localization/localization_system.h"
#include "dataitems/tree/client_data.h"
#include "engine/content/content.h"
#include "engine/core/files.h"
#include "engine/ui/button.h"
#include "server/game_server.h"
#include "shell/views/windows_layers.h"
#include "support/engine_test.h"
#include "support/loopback_server.h"

namespace Karvo::Testing {
namespace {

using namespace Zendra::Testing;
using Ostwick::ApplicationCore::VariablesStorageCenter;
using Ostwick::DataItemSystem::ClientData;
using Ostwick::DataItemSystem::ItemData;
using testing::ElementsAre;
using testing::HasSubstr;

const std::filesystem::path Sample = KARVO_SOURCE_FOLDER "/sample";

/// The sample's boot scene, against the stand-in server on the loopback address.
class BootFlowTest : public EngineTest {
protected:
    // The port is already set here, as member initialisers run before the constructor's body. The
    // address is thus known while nothing listens on it, which the test with the server down
    // relies on.
    BootFlowTest() {
        VariablesStorageCenter::SetVariable("ServerUrl", Value(fmt::format("http://127.0.0.1:{}", port)));
        Content::Open(Sample / "content");
    }

    void StartServer() {
        server.emplace(Sample / "server", DataFolder() / "server");
        listener.emplace(*server, port);
    }

    void Boot() { Finish(Content::LoadScene("Boot", LoadSceneMode::Single)); }

    /// Steps until the text has been logged as information, or as a warning, and gives all that was logged so.
    std::vector<std::string> AwaitLogged(bool warning, std::string_view text) {
        // Gathers the lines of all steps, not just the last, so that a caller can also check what
        // came before the awaited text. If the wait fails, the EXPECT marks the test as failed,
        // but the lines so far are still returned.
        std::vector<std::string> logged;
        EXPECT_TRUE(StepUntil([&] {
            std::ranges::move(warning ? TakeWarnings() : TakeInfos(), std::back_inserter(logged));
            return std::ranges::any_of(logged,
                                       [&](const std::string& entry) { return entry.find(text) != std::string::npos; });
        })) << text;
        return logged;
    }

    static Ref<ClientData> Root() { return VariablesStorageCenter::GetVariable("ClientData").AsObject<ClientData>(); }

    // Members are destroyed in reverse order, so the listener goes before the server it was given.
    const uint16_t port = UnusedPort();
    std::optional<Server::GameServer> server;
    std::optional<Server::GameServerListener> listener;
};

TEST_F(BootFlowTest, ChecksTheContentLogsInAndOpensTheLobbyWithTheProfileInTheTree) {
    StartServer();
    Boot();
    // The lobby's line comes last, so the lines gathered by then hold those of the boot as well;
    // others among them do no harm.
    EXPECT_THAT(AwaitLogged(false, "lobby coins=0 ghosts=0"),
                testing::IsSupersetOf({"boot: the content is up to date", "boot: logged in"}));
    EXPECT_EQ(VariablesStorageCenter::GetVariable("CheckUpdatesIsDone"), Value(true));
    EXPECT_EQ(Finish(Content::Load<TextAsset>("ServerNews"))->text, Files::Read(Sample / "server/content/news.txt"));

    const Ref<ClientData> root = Root();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->flowUrl, listener->Url() + "/game/flow");
    ASSERT_TRUE(root->token);
    EXPECT_EQ(root->GetItemDataByKeyPath("User")->jsonNode["coins"].AsInt(), 0);

    // A command of the tree goes with the token, and its reply is merged.
    const Ref<ItemData> changeLocale = root->GetItemDataByKeyPath("User.changeLocale");
    ASSERT_TRUE(changeLocale);
    // Stays empty until the callback runs, so even a reply of JSON null would count as received.
    std::optional<JsonNode> reply;
    changeLocale->SendWebRequest(changeLocale->MakeCommandSendData(JsonNode::Parse(R"({"locale": "Russian"})")),
                                 [&](const JsonNode& received) { reply = received; });
    ASSERT_TRUE(StepUntil([&] { return reply.has_value(); }));
    EXPECT_FALSE(reply->Has("error")) << reply->ToString();
    EXPECT_EQ(root->GetItemDataByKeyPath("User")->jsonNode["locale"].AsText(), "Russian");
    EXPECT_EQ(root->GetItemDataByKeyPath("Localization")->jsonNode["localizedStrings"]["lobby.race"].AsText(), "Гонка");
    EXPECT_TRUE(root->GetItemDataByKeyPath("User.selectRider"));
    EXPECT_THAT(TakeFailures(), testing::IsEmpty());
}

TEST_F(BootFlowTest, TheRaceScreensSpeakTheLanguageChosenInTheLobby) {
    StartServer();
    Boot();
    AwaitLogged(false, "lobby coins=0 ghosts=0");
    const Ref<ItemData> changeLocale = Root()->GetItemDataByKeyPath("User.changeLocale");
    ASSERT_TRUE(changeLocale);
    bool replied = false;
    changeLocale->SendWebRequest(changeLocale->MakeCommandSendData(JsonNode::Parse(R"({"locale": "Russian"})")),
                                 [&](const JsonNode&) { replied = true; });
    ASSERT_TRUE(StepUntil([&] { return replied; }));
    // Read after the reply, since it is the merge of that reply which brings the Russian strings
    // into the tree.
    JsonNode russian = Root()->GetItemDataByKeyPath("Localization")->jsonNode["localizedStrings"];

    // Every word on them follows the table; numbers and the rider's name come from the race.
    std::vector<std::string> shown;
    for (const char* screen : {"Race@Controls", "Race@TopBar", "Race@Finish"}) {
        const auto view = Quarnel::UI::WindowsLayers::CreateWindowFromView(Finish(Content::Load<GameObject>(screen)));
        // The window has gone to its layer, away from the view's object.
        const Ref<GameObject> window = view->GetWindowView()->GetGameObject();
        Step(1);
        for (const Ref<TextVisual>& text : window->GetComponentsInChildren<TextVisual>(true)) {
            // Works on the bytes of UTF-8: a Cyrillic letter is two bytes with the high bit set,
            // so "Газ" counts as letters while "12:05" does not and is skipped. The cast is needed
            // because std::isalpha is undefined for negative values, which those bytes have where
            // char is signed.
            const auto isLetter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c & 0x80; };
            if (!std::ranges::any_of(text->GetText(), isLetter))
                continue;
            // The key is required of hidden labels too; only the comparison of the text is left
            // out for them.
            const auto localized = text->GetComponent<Ostwick::Localization::LocalizationTextComponent>();
            ASSERT_TRUE(localized) << screen << ": \"" << text->GetText() << "\" has no key";
            // A hidden label takes its text when it wakes, as it is shown.
            if (!text->GetGameObject()->ActiveInHierarchy())
                continue;
            EXPECT_EQ(text->GetText(), russian[localized->Key()].AsText()) << screen << ": " << localized->Key();
            shown.push_back(text->GetText());
        }
        Destroy(window);
        Destroy(view->GetGameObject());
    }
    EXPECT_THAT(shown, testing::IsSupersetOf({"Газ", "Прыжок", "Заново", "Чекпоинт", "Финиш!"}));
    // Only the finish time, which needs a race, is missing.
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("ElapsedTimeMax")));
}

TEST_F(BootFlowTest, AServerThatIsDownGetsAMessageAndRetryCarriesOn) {
    Boot();
    EXPECT_THAT(
        AwaitLogged(true, "does not answer"),
        ElementsAre(fmt::format("The game server at http://127.0.0.1:{} does not answer. Retry tries again.", port)));
    // The boot gets no further than the catalog, so that request is the one failure.
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("/content/catalog.json")));
    Step(30);
    const Ref<GameObject> retry = SceneManager::FindObject("Retry");
    ASSERT_TRUE(retry);
    EXPECT_TRUE(retry->ActiveInHierarchy());
    EXPECT_FALSE(VariablesStorageCenter::IsDefined("ClientData"));

    // Still down: the message comes again.
    retry->GetComponent<Button>()->onClick();
    AwaitLogged(true, "does not answer");
    // Drops the failures of this second attempt, so that the check at the end covers only what
    // follows it.
    TakeFailures();
    Step(30);
    EXPECT_TRUE(retry->ActiveInHierarchy());

    StartServer();
    retry->GetComponent<Button>()->onClick();
    AwaitLogged(false, "lobby coins=0 ghosts=0");
    Step(30);
    EXPECT_FALSE(retry->ActiveInHierarchy());
    ASSERT_TRUE(Root());
    EXPECT_TRUE(Root()->token);
    EXPECT_THAT(TakeWarnings(), testing::IsEmpty());
    EXPECT_THAT(TakeFailures(), testing::IsEmpty());
}

} // namespace
} // namespace Karvo::Testing
