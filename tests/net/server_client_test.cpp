/*
 * Runs the game client against a loopback server and checks both directions: the body that arrives
 * there, and what a reply does to the token, the profiles and the listeners. Replies are set per
 * path with `Serve` or passed to `Exchange`, and `Finish` gives the outcome of a `Send`. The
 * client takes its token from a reply and a request copies it when it is made, so the order of
 * login, construction and sending matters throughout. After `Reboot` a client has to be made again
 * before anything can be sent.
 */
#include "engine/settings/settings.h"
#include "net/data/profile3.h"
#include "net/net_test.h"
#include "net/server/items.h"
#include "net/server/profile2.h"
#include "net/server/server_time.h"

namespace Karvo::Testing {
namespace {

using namespace Quarnel::Server;
using ClientThreadTest = GameServerTest;

TEST_F(ClientThreadTest, LogsInAndSendsCommandsWithTheTokenOfTheirMaking) {
    server.Serve("/game/login", {R"({"token": "secret"})"});
    server.Serve("/game/flow", {"{}"});
    // Made before the login, so its token stays null although it is sent afterwards. Its data also
    // names "item", which replaces the constructor's "bike" in the same position, while "n" is
    // appended.
    const auto early = New<RequestCommand>("bike", "buy", JsonNode::Parse(R"({"n": 2, "item": "other"})"));
    Finish(New<RequestLogin>()->Send());
    // The version and the device model depend on the build and the machine, so they are matched by
    // pattern; the rest is compared exactly, order of entries included.
    EXPECT_THAT(server.Requests().back().body,
                testing::MatchesRegex(R"(\{"deviceId":"","platform":"Linux","version":"[0-9.]+","deviceModel":".+",)"
                                      R"("language":"","systemLanguage":"","store":"GooglePlay","appsflyerId":""\})"));

    // `levelVersion` is left alone on purpose: it must still be written, as 0.
    const auto complete = New<RequestCommand_Complete>("task");
    complete->recordVersion = 10;
    complete->record = "AA==";
    complete->elapsedTime = 1.5f;
    const std::pair<Ref<IRequest>, std::string> cases[] = {
        {early, R"({"token":null,"item":"other","command":"buy","n":2})"},
        {New<Request2>(), R"({"token":"secret"})"},
        {New<RequestCommand_Start>("task"), R"({"token":"secret","item":"task","command":"start"})"},
        {complete, R"({"token":"secret","item":"task","command":"complete","levelVersion":0,"recordVersion":10,)"
                   R"("record":"AA==","elapsedTime":1.5})"},
    };
    for (const auto& [request, body] : cases) {
        Finish(request->Send());
        EXPECT_EQ(server.Requests().back().path, "/game/flow");
        EXPECT_EQ(server.Requests().back().body, body);
    }

    Reboot();
    // The reboot took the client away, so sending throws instead of giving a false result.
    EXPECT_THROW(Finish(New<Request2>()->Send()), NullReferenceError);
}

TEST_F(ClientThreadTest, AGraphMakesTheClientLogsInAndReadsTheResult) {
    // Drops the client made by the fixture, so that the login can succeed only through the one the
    // graph creates.
    Reboot();
    server.Serve("/game/login", {R"({"result": 5})"});
    AddContent(
        "Net",
        fmt::format(R"({{"asset": {{"type": "Quarnel.Server.NetworkSettings", "host": "127.0.0.1", "port": {}}}}})",
                    server.Port()));
    // After sending, the graph loops between "wait" and "if" until the task is completed, and only
    // then reads the result. The start node has to run as a coroutine, because the loop waits for
    // the next frame. The value logged is the "result" entry of the reply, not the whole envelope.
    RunGraph(R"({
        "start": {"type": "Zendra.Start", "settings": {"coroutine": true}, "next": {"trigger": "client.enter"}},
        "client": {"type": "Zendra.InvokeMember", "settings": {"member": "Quarnel.Server.Client.Create", "argumentCount": 1},
                   "inputs": {"argument_0": {"asset": "Net"}}, "next": {"exit": "login.enter"}},
        "login": {"type": "Zendra.InvokeMember", "settings": {"member": "Quarnel.Server.RequestLogin.Create"},
                  "next": {"exit": "send.enter"}},
        "send": {"type": "Zendra.InvokeMember", "settings": {"member": "Quarnel.Server.RequestLogin.Send"},
                 "inputs": {"target": {"from": "login.result"}}, "next": {"exit": "wait.enter"}},
        "wait": {"type": "Zendra.WaitForNextFrame", "next": {"exit": "if.enter"}},
        "if": {"type": "Zendra.If", "inputs": {"condition": {"from": "done.value"}},
               "next": {"ifTrue": "got.enter", "ifFalse": "wait.enter"}},
        "done": {"type": "Zendra.GetMember", "settings": {"member": "Quarnel.Server.ResultTask.IsCompleted"},
                 "inputs": {"target": {"from": "send.result"}}},
        "result": {"type": "Zendra.GetMember", "settings": {"member": "Quarnel.Server.ResultTask.Result"},
                   "inputs": {"target": {"from": "send.result"}}},
        "node": {"type": "Zendra.GetMember", "settings": {"member": "Quarnel.Server.Result.node"},
                 "inputs": {"target": {"from": "result.value"}}},)" +
             Mark("got", "node.value") + "}");
    EXPECT_THAT(Marks(1), ElementsAre("got 5"));
}

TEST_F(ClientThreadTest, GraphsMakeEachRequestByItsTypeWithTheTokenKnownThen) {
    server.Serve("/game/login", {R"({"token": "t"})"});
    Finish(New<RequestLogin>()->Send());
    // One graph per request type. `make` is pasted in right after "member": and therefore has to
    // close the "settings" object itself, with "inputs" following where arguments are needed.
    struct Case {
        /// The node "make", whose result "read" reads.
        const char* make;
        // A name ending in ".body" is a field and is read with GetMember; the others are methods
        // and are invoked.
        const char* read;
        testing::Matcher<const std::string&> body;
    };
    using testing::Eq;
    // As in C++, data given to a command overrides "item" in place: "bike" becomes "car" and "n"
    // comes last. The start and complete commands are read through their base type's `ToJson`. The
    // entry case wraps the request made by the node "inner" and must hold that request's JSON as
    // its body.
    const Case cases[] = {
        {R"("Quarnel.Server.Request2.Create"})", "Quarnel.Server.Request2.ToJson", Eq(R"({"token":"t"})")},
        {R"("Quarnel.Server.RequestCommand.Create", "argumentCount": 2}, "inputs": {"argument_0": "bike",
            "argument_1": "buy"})",
         "Quarnel.Server.RequestCommand.ToJson", Eq(R"({"token":"t","item":"bike","command":"buy"})")},
        {R"("Quarnel.Server.RequestCommand.Create", "argumentCount": 3}, "inputs": {"argument_0": "bike",
            "argument_1": "buy", "argument_2": {"json": {"n": 2, "item": "car"}}})",
         "Quarnel.Server.RequestCommand.ToJson", Eq(R"({"token":"t","item":"car","command":"buy","n":2})")},
        {R"("Quarnel.Server.RequestCommand_Start.Create", "argumentCount": 1}, "inputs": {"argument_0": "task"})",
         "Quarnel.Server.RequestCommand.ToJson", Eq(R"({"token":"t","item":"task","command":"start"})")},
        // Its data is made when it is sent.
        {R"("Quarnel.Server.RequestCommand_Complete.Create", "argumentCount": 1}, "inputs": {"argument_0": "task"})",
         "Quarnel.Server.RequestCommand.ToJson", Eq(R"({"token":"t","item":"task","command":"complete"})")},
        {R"("Quarnel.Server.MessageEntry.Create", "argumentCount": 1},
            "inputs": {"argument_0": {"from": "inner.result"}})",
         "Quarnel.Server.MessageEntry.body", Eq(R"({"token":"t"})")},
        {R"("Quarnel.Server.RequestBase.Create"})", "Quarnel.Server.RequestBase.ToJson",
         testing::MatchesRegex(R"(\{"user":"","deviceId":"","platform":"Linux","version":"[0-9.]+","device":".+",)"
                               R"("facebookAccessToken":""\})")},
    };
    for (const Case& test : cases) {
        const bool field = std::string_view(test.read).ends_with(".body");
        RunGraph(fmt::format(R"({{
            "start": {{"type": "Zendra.Start", "next": {{"trigger": "make.enter"}}}},
            "inner": {{"type": "Zendra.InvokeMember", "settings": {{"member": "Quarnel.Server.Request2.Create"}}}},
            "make": {{"type": "Zendra.InvokeMember", "settings": {{"member": {}, "next": {{"exit": "log.enter"}}}},
            "read": {{"type": "Zendra.{}", "settings": {{"member": "{}"}}, "inputs": {{"target": {{"from": "make.result"}}}}}},
            {}}})",
                             test.make, field ? "GetMember" : "InvokeMember", test.read,
                             Mark("log", field ? "read.value" : "read.result")));
        const std::vector<std::string> marks = Marks(1);
        ASSERT_THAT(marks, ElementsAre(StartsWith("log "))) << test.make;
        // Cuts off "log ", four characters, and leaves the JSON to be matched.
        EXPECT_THAT(marks[0].substr(4), test.body) << test.make;
    }
}

TEST_F(ClientThreadTest, TheEnvelopeDecidesTheResult) {
    // A reply without a "result", or with an empty object, counts as plain success, but an empty
    // array is passed on as it is. A null "error" is ignored, while an error of 0 still makes the
    // outcome false, even beside a result. An empty body is false too.
    const std::pair<std::string, std::string> cases[] = {
        {"", "false"},
        {"{}", "true"},
        {R"({"result": {}})", "true"},
        {R"({"result": []})", "[]"},
        {R"({"result": 5, "error": null, "meta": null})", "5"},
        {R"({"result": 5, "error": 0})", "false"},
    };
    for (const auto& [reply, result] : cases)
        EXPECT_EQ(Exchange({reply})->Node().ToString(), result) << reply;

    // With status 500 the result is dropped, yet the token in the body is still taken over.
    EXPECT_FALSE(Exchange({R"({"token": "new", "result": 5})", 500})->AsBool());
    EXPECT_EQ(Client::Token(), "new");
    EXPECT_THAT(TakeFailures(), SizeIs(1));
}

TEST_F(ClientThreadTest, ListenersHearTheirKeysInReplyOrderAndNullIsAbsent) {
    std::string heard;
    // "b" is listened to twice and "c" will arrive as null. The reply lists c, b, a, so 2 is heard
    // from both "b" listeners and then 1: "221".
    for (const std::string key : {"a", "b", "c", "b"})
        Client::AddResponseListener(key, [&](const Ref<Result>& value) { heard += value->Node().AsText(); });
    ServerTime::Init();
    Step(100);

    EXPECT_TRUE(Exchange({R"({"c": null, "b": 2, "a": 1, "serverTime": "1000"})"})->AsBool());
    EXPECT_EQ(heard, "221");
    // The server's clock must go on while game time stands still. It counts milliseconds: 1000
    // from the reply plus 2.5 seconds gives 3500.
    Time::SetTimeScale(0);
    StepSeconds(2.5f);
    EXPECT_NEAR(ServerTime::CurrentTime(), 3500, 0.1);
}

TEST_F(ClientThreadTest, BadRepliesAreReportedWithoutTheTokenAndChangeNothing) {
    Data::Profile3::Init();
    Exchange({R"({"token": "secret", "profile_all": {"gold": 1}, "actions": {"data": [{"key": "r"}]}})"});
    // If a refused reply were acted on, this body would empty the stored profile and change the
    // token, and both are checked at the end.
    const std::string wipe = R"({"profile_all": {}, "token": "other"})";

    // The connection is cut just before the two trailing spaces. What arrives is complete JSON by
    // itself, so it can be refused only for being shorter than announced.
    EXPECT_FALSE(Exchange({.body = wipe + "  ", .cutAfter = wipe.size()})->AsBool());
    // The same valid body padded with 64 MiB of spaces is refused for its size.
    EXPECT_FALSE(Exchange({wipe + std::string(64 << 20, ' ')})->AsBool());
    // A stray brace, an array at the root and 100,000 nested brackets all end in a `FormatError`
    // for the caller, not in a false result.
    for (const std::string& reply : {wipe + "}", "[" + wipe + "]", std::string(100'000, '[')})
        EXPECT_THROW(Exchange({reply}), FormatError);
    // Here the envelope is sound and only its parts have the wrong shape. They are passed over one
    // by one, so the request itself succeeds.
    EXPECT_TRUE(Exchange({R"({"profile_all": [], "meta": {"data": [1]}, "actions": {"data": 1}})"})->AsBool());
    EXPECT_EQ(Client::Token(), "secret");

    const auto request = New<Request2>();
    // Points the client at a port where nobody listens; the failed connection is a false result,
    // not an exception.
    MakeClient(UnusedPort());
    EXPECT_FALSE(Finish(request->Send())->AsBool());

    EXPECT_THAT(TakeFailures(), testing::AllOf(SizeIs(6), Each(Not(HasSubstr("secret")))));
    EXPECT_THAT(TakeInfos(), Each(Not(HasSubstr("secret"))));
    EXPECT_EQ(Settings::GetString("Profile"), R"({"gold":1})");
    EXPECT_EQ(Profile2::RewardsJsonArray().Count(), 1);
}

TEST_F(ClientThreadTest, AnItemRunsACommandAndIsRefreshedByItsReply) {
    Exchange({R"({"meta": {"data": [{"key": "bike", "type": "Vehicle", "level": 1}]}})"});
    const auto bike = Profile2::Get<VehicleItemData>("bike");
    // One reply carries both the command's result and a refreshed record, so both effects can be
    // seen from a single call.
    server.Serve("/game/flow",
                 {R"({"result": 7, "meta": {"data": [{"key": "bike", "type": "Vehicle", "level": 2}]}})"});

    EXPECT_EQ(Finish(bike->RunCommand("upgrade", nullptr)).AsInt(), 7);
    EXPECT_EQ(server.Requests().back().body, R"({"token":null,"item":"bike","command":"upgrade"})");
    // The last result stays readable under the command's name. `bike` was fetched before the
    // command, so its new level also shows that the same object was updated.
    EXPECT_EQ(bike->GetCommandCache("upgrade").AsInt(), 7);
    EXPECT_EQ(bike->level, 2);
}

} // namespace
} // namespace Karvo::Testing
