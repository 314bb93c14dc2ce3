/*
 * Drives a real game server over HTTP and checks its JSON replies and the files it leaves behind.
 * Each request is sent through the engine's web client, and the engine is stepped until the reply
 * is there. A login gives a token and the whole profile; commands carry that token and get back
 * the items they changed. Server and listener can be started again on the same data folder, which
 * is how the tests separate saved state from what lives only in memory.
 */
#include "engine/content/content.h"
#include "engine/core/date_time.h"
#include "engine/core/encoding.h"
#include "engine/core/files.h"
#include "engine/web/web_request.h"
#include "server/game_server.h"
#include "support/engine_test.h"

namespace Karvo::Testing {
namespace {

using namespace Zendra;
using namespace Zendra::Testing;
using Server::GameServer;
using Server::GameServerListener;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::MatchesRegex;

// The macro must be a string literal given by the build, as it is joined with the text after it.
const std::filesystem::path SetupFolder = KARVO_SOURCE_FOLDER "/sample/server";

// The body is parsed already, so Send suits only addresses that answer with JSON, errors included.
struct Reply {
    int status = 0;
    JsonNode body;
};

/// The sample's server, on a free port of the loopback address, with its state in the test's data folder.
class GameServerTest : public EngineTest {
protected:
    GameServerTest() { Start(); }

    // Serves as first start and as restart. The listener refers to the server, so it has to go
    // before the server is replaced. The data folder stays the same, so saved state is read back,
    // while tokens from before are no longer known. Port 0 asks for a free port, so the address
    // may change and Url has to ask the listener each time.
    void Start() {
        _listener.reset();
        _server.emplace(SetupFolder, DataFolder());
        _listener.emplace(*_server, 0);
    }

    std::string Url(std::string_view path) const { return _listener->Url() + std::string(path); }

    // A status such as 404 is a normal reply here; only a failed connection is unexpected. The
    // checks are not fatal ones, because a function that returns a value cannot use ASSERT.
    Reply Send(std::string_view method, std::string_view path, std::optional<std::string> body = std::nullopt) {
        const auto request =
            WebRequest::Send({.url = Url(path), .method = std::string(method), .body = std::move(body)});
        EXPECT_TRUE(StepUntil([&] { return request->IsCompleted(); }));
        EXPECT_NE(request->GetOutcome(), WebRequest::Outcome::ConnectionError) << request->ErrorText();
        return {request->Status(), JsonNode::Parse(request->Body())};
    }

    Reply Login() { return Send("POST", "/game/login", "{}"); }

    /// Logs in first when there is no token yet.
    Reply Command(std::string_view item, std::string_view command, const JsonNode& fields = JsonNode::NewObject()) {
        // The token is kept for later commands. After a restart it is out of date but not empty,
        // so a test has to clear it to get a new login.
        if (_token.empty())
            _token = Login().body["token"].AsText();
        const JsonNode request = JsonNode::NewObject({{"item", item}, {"command", command}});
        for (const auto& [key, value] : fields.Members())
            request.Set(key, value);
        // Set last, so that a field named "token" cannot take its place.
        request.Set("token", _token);
        return Send("POST", "/game/flow", request.ToString());
    }

    // The record is made from the time, so runs of different length can be told apart by their
    // content. This hides the Finish of the base class, which has to be called by its full name.
    static JsonNode Finish(double seconds, std::string_view level = "Track1") {
        return JsonNode::NewObject({{"level", level},
                                    {"record", ToBase64(fmt::format("run of {}", seconds))},
                                    {"recordVersion", 10},
                                    {"recordElapsedTime", seconds}});
    }

    // Keeps the order of the members, so a comparison with ElementsAre also checks the order in
    // which the server writes them.
    static std::vector<std::string> Keys(const JsonNode& item) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : item.Members())
            keys.push_back(key);
        return keys;
    }

    std::string _token;

private:
    // The order of these two matters: members are destroyed from last to first, so the listener is
    // gone before the server it uses.
    std::optional<GameServer> _server;
    std::optional<GameServerListener> _listener;
};

// The state folder is empty at first, so these are the starting values. Commands are members of
// the item they act on, marked by the type "Command".
TEST_F(GameServerTest, LoginGivesATokenTheClockAndTheWholeProfileWithItsCommands) {
    const Reply login = Login();
    ASSERT_EQ(login.status, 200);
    EXPECT_THAT(login.body["token"].AsText(), MatchesRegex("[0-9a-f]{32}"));
    EXPECT_NE(Login().body["token"].AsText(), login.body["token"].AsText());
    const auto time = DateTime::TryParse(login.body["serverTime"].AsText());
    ASSERT_TRUE(time);
    EXPECT_LT(std::abs((DateTime::UtcNow() - *time).TotalSeconds()), 60);

    const JsonNode meta = login.body["meta"];
    // "all" marks a whole profile, as opposed to the changed items that a command returns.
    EXPECT_TRUE(meta["all"].AsBool());
    const JsonNode data = meta["data"];
    // There is no "LastRace" yet; it first appears once a race has been finished.
    EXPECT_THAT(Keys(data), ElementsAre("User", "Bike", "Race", "Riders", "Parts", "Localization", "Ghosts"));
    // Compared as text, which also fixes the order of the members and which of them are present.
    EXPECT_EQ(data["User"].ToString(), R"({"type":"User","name":"Rider","coins":0,"rider":"Sam","locale":"English",)"
                                       R"("changeLocale":{"type":"Command"},"selectRider":{"type":"Command"}})");
    EXPECT_EQ(data["Bike"]["selectPart"]["type"].AsText(), "Command");
    EXPECT_EQ(data["Race"].ToString(), R"({"type":"Race","finish":{"type":"Command"}})");
    EXPECT_EQ(data["Riders"]["Sam@Night"]["type"].AsText(), "Rider");
    EXPECT_EQ(data["Parts"]["RearWheel@Big"]["slot"].AsText(), "RearWheel");
    EXPECT_EQ(data["Localization"]["localizedStrings"]["lobby.race"].AsText(), "Race");
    EXPECT_EQ(data["Ghosts"].ToString(), R"({"type":"Ghosts"})");
}

TEST_F(GameServerTest, RefusesWhatItCannotServeWithAnErrorThatSaysWhy) {
    _token = Login().body["token"].AsText();
    const std::string wrongToken = std::string(32, '0');
    // Each row has method, path, body, status and a part of the error. A null token counts as
    // none, but the number 5 as a wrong one. The encoded "%2e%2e" stands for "..", and gets the
    // same answer as a name that is not there.
    const std::tuple<std::string_view, std::string_view, std::optional<std::string>, int, std::string_view> cases[] = {
        {"POST", "/game/flow", R"({"item": "User", "command": "selectRider", "rider": "Sam"})", 401, "no token"},
        {"POST", "/game/flow", R"({"item": "User", "command": "selectRider", "token": null})", 401, "no token"},
        {"POST", "/game/flow", R"({"item": "User", "command": "selectRider", "token": ")" + wrongToken + "\"}", 401,
         "not one that this server gave"},
        {"POST", "/game/flow", R"({"item": "User", "command": "selectRider", "token": 5})", 401, "not one"},
        {"POST", "/game/flow", "{\"token\": ", 400, "not JSON"},
        {"POST", "/game/flow", "[1]", 400, "a JSON object"},
        {"POST", "/game/flow", R"({"item": "User", "command": "fly", "token": ")" + _token + "\"}", 400,
         "no command \"fly\" of the item \"User\""},
        {"GET", "/game/flow", std::nullopt, 405, "only POST"},
        {"POST", "/content/catalog.json", "{}", 405, "only GET"},
        {"GET", "/content/game.json", std::nullopt, 404, "no file \"game.json\""},
        {"GET", "/content/%2e%2e/game.json", std::nullopt, 404, "no file"},
        {"POST", "/admin", "{}", 404, "nothing at /admin"},
    };
    for (const auto& [method, path, body, status, error] : cases) {
        const Reply reply = Send(method, path, body);
        EXPECT_EQ(reply.status, status) << method << ' ' << path << ' ' << body.value_or("");
        EXPECT_THAT(reply.body["error"].AsText(), HasSubstr(error)) << path << ' ' << body.value_or("");
        // The error is the only member, so a refused request carries no token and no profile data.
        EXPECT_EQ(reply.body.Count(), 1) << reply.body.ToString();
    }
}

// The rows run one after another on one server, so what an accepted row changes is still there for
// the rows after it.
TEST_F(GameServerTest, ACommandChangesItsItemsOrIsRefusedAndChangesNothing) {
    using Path = std::vector<std::string_view>;
    const auto fields = [](std::string_view json) { return JsonNode::Parse(json); };
    // A row has item, command, fields, path and text. A path says that the command is accepted and
    // where in the returned data the text is found. An empty path says that it is refused, and the
    // text is then part of the error. "FrontWheel@Big" is accepted for its own slot and refused
    // for "Frame": a part has to exist and to fit.
    const std::tuple<std::string_view, std::string_view, JsonNode, Path, std::string_view> cases[] = {
        {"User",
         "changeLocale",
         fields(R"({"locale": "Russian"})"),
         {"Localization", "localizedStrings", "lobby.race"},
         "Гонка"},
        {"User", "changeLocale", fields(R"({"locale": "Klingon"})"), {}, "There are no texts in \"Klingon\"."},
        {"User", "changeLocale", fields("{}"), {}, "\"locale\" must be a text that is not empty."},
        {"User", "selectRider", fields(R"({"rider": "Sam@Night"})"), {"User", "rider"}, "Sam@Night"},
        {"User", "selectRider", fields(R"({"rider": "Nobody"})"), {}, "There is no rider \"Nobody\"."},
        {"Bike",
         "selectPart",
         fields(R"({"slot": "FrontWheel", "part": "FrontWheel@Big"})"),
         {"Bike", "FrontWheel"},
         "FrontWheel@Big"},
        {"Bike",
         "selectPart",
         fields(R"({"slot": "Frame", "part": "FrontWheel@Big"})"),
         {},
         "There is no part \"FrontWheel@Big\" for the slot \"Frame\"."},
        {"Bike",
         "selectPart",
         fields(R"({"slot": "Wing", "part": "Frame@Blue"})"),
         {},
         "The bike has no slot \"Wing\"."},
        {"Race",
         "finish",
         fields(R"({"level": "Track1", "record": "@@", "recordVersion": 10, "recordElapsedTime": 5})"),
         {},
         "\"record\" must be Base64."},
        {"Race",
         "finish",
         fields(R"({"level": "Track1", "record": "AAAA", "recordVersion": 1.5, "recordElapsedTime": 5})"),
         {},
         "\"recordVersion\" must be a whole number."},
        {"Race",
         "finish",
         fields(R"({"level": "Track1", "record": "AAAA", "recordVersion": 10, "recordElapsedTime": -1})"),
         {},
         "\"recordElapsedTime\" must be a number of seconds above 0"},
        {"Race",
         "finish",
         fields(R"({"level": "Track1", "record": "AAAA", "recordVersion": 10, "recordElapsedTime": "5"})"),
         {},
         "\"recordElapsedTime\" must be a number"},
        {"Race",
         "finish",
         fields(R"({"record": "AAAA", "recordVersion": 10, "recordElapsedTime": 5})"),
         {},
         "\"level\" must be a text"},
    };
    for (const auto& [item, command, data, path, expected] : cases) {
        // A new login shows the whole profile without changing it, so the same text before and
        // after proves that a refused command left nothing behind.
        const std::string before = Login().body["meta"]["data"].ToString();
        const Reply reply = Command(item, command, data);
        const bool accepted = !path.empty();
        EXPECT_EQ(reply.status, accepted ? 200 : 400) << command << ' ' << data.ToString();
        // The search starts at the returned data or at the error; with an empty path the loop
        // below does nothing and the error text itself is compared.
        JsonNode found = accepted ? reply.body["meta"]["data"] : reply.body["error"];
        for (const std::string_view key : path)
            found = found.Find(key);
        EXPECT_THAT(found.AsText(), HasSubstr(std::string(expected))) << command << ' ' << data.ToString();
        if (!accepted)
            EXPECT_EQ(Login().body["meta"]["data"].ToString(), before) << command << ' ' << data.ToString();
    }
}

// The three rewards fit 100 less the whole seconds, and at least 10: 30.75 gives 70, 95 gives 10
// and 1 gives 99. The coins thus go from 70 to 80 and, after the restart, to 179.
TEST_F(GameServerTest, AFinishIsRewardedAndItsRunIsAGhostAlsoAfterARestart) {
    const Reply reply = Command("Race", "finish", Finish(30.75));
    ASSERT_EQ(reply.status, 200) << reply.body.ToString();
    const JsonNode data = reply.body["meta"]["data"];
    // A command returns only the items it touched, but each of them whole, with its commands, as
    // the check of "selectRider" shows.
    EXPECT_FALSE(reply.body["meta"].Has("all"));
    EXPECT_THAT(Keys(data), ElementsAre("User", "LastRace", "Ghosts"));
    EXPECT_EQ(data["User"]["coins"].AsInt(), 70);
    EXPECT_EQ(data["User"]["selectRider"]["type"].AsText(), "Command");
    EXPECT_EQ(data["LastRace"].ToString(), R"({"type":"LastRace","level":"Track1","time":30.75,"reward":70})");
    // The ghost takes its name and rider from the user at the time of the race; the record comes
    // back just as it was sent.
    EXPECT_EQ(data["Ghosts"]["ghost-1"].ToString(), R"({"type":"Ghost","name":"Rider","time":30.75,"record":")" +
                                                        ToBase64("run of 30.75") +
                                                        R"(","recordVersion":10,"rider":"Sam","level":"Track1"})");
    ASSERT_EQ(Command("Race", "finish", Finish(95)).body["meta"]["data"]["User"]["coins"].AsInt(), 80);

    Start();
    // The restarted server has forgotten the tokens it gave, so even a correct command is refused
    // until there is a new login.
    EXPECT_EQ(Command("User", "selectRider", JsonNode::Parse(R"({"rider": "Sam"})")).status, 401);
    _token.clear();
    const JsonNode profile = Login().body["meta"]["data"];
    EXPECT_EQ(profile["User"]["coins"].AsInt(), 80);
    EXPECT_EQ(profile["LastRace"]["reward"].AsInt(), 10);
    EXPECT_THAT(Keys(profile["Ghosts"]), ElementsAre("type", "ghost-1", "ghost-2"));
    EXPECT_EQ(Command("Race", "finish", Finish(1)).body["meta"]["data"]["User"]["coins"].AsInt(), 179);
    // The numbering goes on after the restart instead of beginning again, so a new run cannot
    // overwrite a saved ghost.
    EXPECT_THAT(Keys(Login().body["meta"]["data"]["Ghosts"]), ElementsAre("type", "ghost-1", "ghost-2", "ghost-3"));
}

// The runs become ghost-1 to ghost-6 in the order sent. The sixth, 45, is one too many: it stays
// as the newest, and 70, the slowest of the others, goes with ghost-5. The run of 80 then becomes
// ghost-8 and pushes out 60, which is ghost-3, although 80 is slower.
TEST_F(GameServerTest, KeepsTheNewestRunAndTheFastestOthersFivePerLevel) {
    for (const double seconds : {50, 40, 60, 30, 70, 45})
        ASSERT_EQ(Command("Race", "finish", Finish(seconds)).status, 200);
    // The other level has its own limit of five but shares the numbering, so this is ghost-7 and
    // costs Track1 nothing.
    ASSERT_EQ(Command("Race", "finish", Finish(20, "Track2")).status, 200);
    const JsonNode ghosts = Command("Race", "finish", Finish(80)).body["meta"]["data"]["Ghosts"];
    // 70, then 60 went; 80 stays as the newest.
    EXPECT_THAT(Keys(ghosts), ElementsAre("type", "ghost-1", "ghost-2", "ghost-4", "ghost-6", "ghost-7", "ghost-8"));
    EXPECT_EQ(ghosts["ghost-7"]["level"].AsText(), "Track2");
}

TEST_F(GameServerTest, KeepsItsStateInWholeFilesAndRefusesToStartOnADamagedOne) {
    ASSERT_EQ(Command("Bike", "selectPart", JsonNode::Parse(R"({"slot": "Frame", "part": "Frame@Blue"})")).status, 200);
    ASSERT_EQ(Command("Race", "finish", Finish(12)).status, 200);
    const JsonNode profile = JsonNode::Parse(Files::Read(DataFolder() / "profile.json"));
    EXPECT_EQ(profile["Bike"]["Frame"].AsText(), "Frame@Blue");
    // The commands are added to the reply and are not part of the saved state.
    EXPECT_FALSE(profile["User"].Has("changeLocale"));
    EXPECT_EQ(JsonNode::Parse(Files::Read(DataFolder() / "ghosts.json"))["ghosts"]["ghost-1"]["time"].AsInt(), 12);
    // Only the two state files may be left, so nothing that was written on the way to them remains
    // in the folder.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(DataFolder()))
        left.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order.
    std::ranges::sort(left);
    EXPECT_THAT(left, ElementsAre("ghosts.json", "profile.json"));

    // This is valid JSON with one value of the wrong type. The server starts with it: the name is
    // kept and the coins fall back to 0.
    Files::Replace(DataFolder() / "profile.json", R"({"User": {"coins": "many", "name": "Ann"}})");
    Start();
    _token.clear();
    const JsonNode user = Login().body["meta"]["data"]["User"];
    EXPECT_EQ(user["name"].AsText(), "Ann");
    EXPECT_EQ(user["coins"].AsInt(), 0);

    // This one breaks off in the middle, so it cannot be parsed, and the start is refused rather
    // than begun with no ghosts.
    Files::Replace(DataFolder() / "ghosts.json", R"({"next": 2, "ghosts": {)");
    // EXPECT_THROW looks only at the type of the error. The inner catch checks that the text names
    // file and line, and throws on so that the outer check still sees it.
    EXPECT_THROW(
        {
            try {
                // A server of its own, not Start, so that the fixture keeps a working one when the
                // constructor throws.
                GameServer(SetupFolder, DataFolder());
            } catch (const FormatError& error) {
                EXPECT_THAT(error.what(), HasSubstr("ghosts.json: line 1"));
                throw;
            }
        },
        FormatError);
    // The refused start must leave the damaged file as it was, for someone to repair.
    EXPECT_EQ(Files::Read(DataFolder() / "ghosts.json"), R"({"next": 2, "ghosts": {)");
}

// The order matters: the catalog makes the key known, the size is above 0 only while the content
// is not in the cache, and the load comes after the download. The text is compared with the file
// the server reads it from.
TEST_F(GameServerTest, ItsCatalogDownloadsIntoTheCacheAndLoads) {
    const auto catalog = Zendra::Content::LoadCatalog(Url("/content/catalog.json"));
    EXPECT_THAT(EngineTest::Finish(catalog)->keys, ElementsAre("ServerNews"));
    EXPECT_GT(EngineTest::Finish(Zendra::Content::GetDownloadSize({"ServerNews"})), 0);
    const auto download = Zendra::Content::DownloadDependencies({"ServerNews"});
    ASSERT_TRUE(StepUntil([&] { return download.IsDone(); }));
    // Being done also covers having failed, so success is asked for separately before the content
    // is loaded.
    download.RequireSuccess();
    EXPECT_EQ(EngineTest::Finish(Zendra::Content::Load<TextAsset>("ServerNews"))->text,
              Files::Read(SetupFolder / "content/news.txt"));
}

} // namespace
} // namespace Karvo::Testing
