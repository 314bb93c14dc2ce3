/*
 * Drives the HTTP client calls, the one-shot action runner, the listener and the graph nodes over
 * loopback connections. A test either posts to the fixture's LoopbackServer or opens a server on
 * the fixture's port and reaches it mostly through curl. Replies and handlers arrive in frames
 * that the test steps itself, so waits go through StepUntil, Output or Finish instead of blocking
 * the thread. Logged lines are taken right after the action they belong to, so that they are not
 * counted for a later one.
 */
#include "engine/web/web_request.h"
#include "net/http/http_main_thread.h"
#include "net/http/http_request.h"
#include "net/http/http_server.h"
#include "net/net_test.h"

namespace Karvo::Testing {
namespace {

using namespace Ostwick::Http;
using Ostwick::OneShotActions;
using Context = Ref<HttpListenerContext>;

// Pairs a server for the client tests with a port number for the servers that tests open
// themselves. Until a test opens one, that port doubles as an address that refuses connections.
class HttpThreadTest : public NetTest {
protected:
    // Gives the one reply of the callback form. The callback must not run inside the call, and the
    // three frames stepped after the first reply are there to expose a second one.
    std::string Post(const std::string& url, std::string body) {
        std::vector<std::string> replies;
        HttpRequest::Post(url, std::move(body), [&](const std::string& reply) { replies.push_back(reply); }, 0, "POST");
        EXPECT_THAT(replies, IsEmpty());
        EXPECT_TRUE(StepUntil([&] { return !replies.empty(); }));
        Step(3);
        EXPECT_THAT(replies, SizeIs(1));
        return replies.at(0);
    }

    std::string Url(std::string_view path) const { return fmt::format("http://127.0.0.1:{}{}", port, path); }

    /// The reply's body, "|" and its status.
    std::string Curl(std::string_view path, std::string_view arguments = {}) {
        // curl writes the status after the body, as in "none|200", and 000 when no HTTP response
        // came. The doubled braces leave %{http_code} for curl. The address stands in single
        // quotes for the shell, so a path must not contain one.
        return Output(
            StartCommand(fmt::format("curl -s --noproxy '*' -w '|%{{http_code}}' {} '{}'", arguments, Url(path))));
    }

    // A file carries bytes such as 0xFF and bodies of megabytes that do not belong on a command
    // line. Its name is fixed, so a second call replaces the bytes of the first.
    std::string BodyFrom(std::string_view bytes) {
        files.Write("body", bytes);
        return fmt::format("--data-binary '@{}'", (files.Path() / "body").string());
    }

    /// A graph that answers what is posted to "/a" with the same JSON: its server is started by a node of its own,
    /// or made to start by itself.
    Ref<ScriptMachine> EchoServer(bool autoStart) {
        // Inserted as an argument, so its braces are single where the format string below doubles
        // them. The comma at its end belongs to it: when the node is left out, the JSON stays
        // valid.
        const std::string listen = R"("listen": {"type": "Ostwick.Socket.HttpServerStartNode",
            "inputs": {"httpServer": {"from": "new.httpServer"}}, "next": {"exit": "data.enter"}},)";
        const auto machine =
            RunGraph(fmt::format(R"({{
            "start": {{"type": "Zendra.Start", "next": {{"trigger": "new.enter"}}}},
            "new": {{"type": "Ostwick.Socket.CreateHttpServerNode", "settings": {{"autoStart": {}}},
                "inputs": {{"port": {}}}, "next": {{"exit": "{}"}}}}, {}
            "data": {{"type": "Ostwick.Http.HttpServerOnDataNode",
                "inputs": {{"path": "/a", "httpServer": {{"from": "new.httpServer"}}}}, "next": {{"trigger": "send.enter"}}}},
            "send": {{"type": "Ostwick.Http.HttpServerSendResponseNode",
                "inputs": {{"httpListenerContext": {{"from": "data.httpListenerContext"}}, "data": {{"from": "data.data"}}}}}}}})",
                                 autoStart, port, autoStart ? "data.enter" : "listen.enter", autoStart ? "" : listen));
        Step();
        return machine;
    }

    LoopbackServer remote;
    TempFolder files;
    const uint16_t port = UnusedPort();
};

// The two forms treat empty text differently. The callback form sends "{}" in place of an empty
// body, while the task form sends the body empty and gives "{}" for an empty reply.
TEST_F(HttpThreadTest, PostGivesWhateverCameAndTheTaskFormLogsFailures) {
    remote.Serve("/error", {"sorry", 500});
    remote.Serve("/empty", {});
    EXPECT_EQ(Post(remote.Url("/error"), ""), "sorry");
    EXPECT_EQ(remote.Requests().back().body, "{}");
    EXPECT_EQ(remote.Requests().back().headers.at("content-type"), "application/json");
    // Nothing listens on the fixture's port in this test. The callback still runs, with an empty
    // text.
    EXPECT_EQ(Post(Url("/refused"), "1"), "");

    EXPECT_EQ(Finish(HttpRequest::PostAsync(remote.Url("/empty"), "", 0)), "{}");
    EXPECT_EQ(remote.Requests().back().body, "");
    EXPECT_EQ(Finish(HttpRequest::PostAsync(remote.Url("/error"), R"({"token": "secret", "a": 1})", 0)), "sorry");
    // The logged body is written anew without its token: {"token": "secret", "a": 1} becomes
    // {"a":1}. A single element also shows that the callback posts above logged no failure.
    EXPECT_THAT(TakeFailures(),
                ElementsAre(R"(error = HTTP status 500, url = )" + remote.Url("/error") + R"(, body = {"a":1})"));
}

TEST_F(HttpThreadTest, AServerWithAnUntrustedCertificateIsRefused) {
    // The certificate is self-signed, so no authority vouches for it. With -naccept 1 the server
    // ends by itself after one connection.
    auto impostor = StartCommand(fmt::format(
        "sh -c 'cd \"{}\" && openssl req -x509 -newkey ed25519 -nodes -subj /CN=127.0.0.1 -keyout key -out cert && "
        "openssl s_server -key key -cert cert -www -naccept 1 -accept 127.0.0.1:{}' 2>&1",
        files.Path().string(), port));
    const std::string url = fmt::format("https://127.0.0.1:{}/", port);
    Ref<WebRequest> request = WebRequest::Get(url);
    // Until openssl listens, a request ends with "Failed to connect" and is replaced by a new one.
    // The loop therefore finishes on the first attempt that gets through to the server.
    ASSERT_TRUE(StepUntil([&] {
        if (request->ErrorText().starts_with("Failed to connect"))
            request = WebRequest::Get(url);
        return request->IsCompleted();
    }));
    EXPECT_THAT(request->ErrorText(), HasSubstr("certificate"));
    Output(std::move(impostor));
}

TEST_F(HttpThreadTest, OnlyTheFlagThatContentSetsForcesTheLogForThisBoot) {
    // The flag is set by name through reflection, with an empty Value in the object's place, and
    // read back through the C++ accessor.
    const Member& flag = *Type::Find("Ostwick.Http.HttpRequest")->FindMember("FORCE_LOG_IN_RELEASE_BUILD");
    remote.Serve("/", {"{}"});
    for (const bool force : {false, true}) {
        EXPECT_FALSE(flag.Get(Value()).As<bool>());
        flag.Set(Value(), force);
        EXPECT_EQ(HttpRequest::ForceLogInReleaseBuild(), force);
        const auto logged = [&] {
            // Cuts a line at " = " so that addresses and bodies take no part in the comparison.
            // Where that is missing, find gives npos and the line stays whole.
            std::vector<std::string> heads = TakeInfos();
            for (std::string& line : heads)
                line = line.substr(0, line.find(" = "));
            return heads;
        };
        const auto expected =
            force ? std::vector<std::string>{"Post to url", "Post result: url"} : std::vector<std::string>{};
        EXPECT_EQ(Post(remote.Url("/"), R"({"a": 1})"), "{}");
        EXPECT_EQ(logged(), expected) << force;
        EXPECT_EQ(Finish(HttpRequest::PostAsync(remote.Url("/"), std::nullopt, 0)), "{}");
        EXPECT_EQ(logged(), expected) << force;
        Reboot();
    }
}

TEST_F(HttpThreadTest, TheForcedLogHoldsNoTokenAndNeverFailsTheRequest) {
    HttpRequest::SetForceLogInReleaseBuild(true);
    // The same text is sent and received, so both log lines have to cope with it: JSON with two
    // token fields, JSON cut off inside a string, and no JSON at all.
    for (const std::string text :
         {R"({"token": "secret", "facebookAccessToken": "secret"})", R"({"token": "secret)", "<html>"}) {
        remote.Serve("/", {text});
        EXPECT_EQ(Post(remote.Url("/"), text), text);
        // SizeIs(2) is needed because Each also accepts an empty list.
        EXPECT_THAT(TakeInfos(), testing::AllOf(SizeIs(2), Each(Not(HasSubstr("secret")))));
    }
}

TEST_F(HttpThreadTest, TheRunnerKeepsOrderAndAFailureStopsNoOtherAction) {
    std::string order;
    // Held in a variable so that -= can be given the same callback that += was.
    const Callback<> withdrawn = [&] { order += "x"; };
    OneShotActions& slot = HttpMainThread::OnUpdateOneTime();
    // The temporary thread is joined at once, so its five additions are done before the removal
    // and the first Step.
    std::jthread([&] {
        // Runs in the first frame but only adds another action, which must wait for the next one:
        // "ab" after one Step, "abc" after two.
        slot += [&] { slot += [&] { order += "c"; }; };
        slot += [&] { order += "a"; };
        slot += withdrawn;
        // Stands between "a" and "b" so that "b" proves the rest still runs after a throw.
        slot += [] { throw FormatError("bad"); };
        slot += [&] { order += "b"; };
    }).join();
    slot -= withdrawn;
    Step();
    EXPECT_EQ(order, "ab");
    Step();
    EXPECT_EQ(order, "abc");
    EXPECT_THAT(TakeFailures(), SizeIs(1));
}

TEST_F(HttpThreadTest, ServerAnswersAForeignClientByExactPath) {
    const auto server = New<HttpServer>(port);
    server->OnData("/a", [](const Context& context) {
        EXPECT_TRUE(MainThread::IsCurrent());
        // The brackets tell an empty body that was handled, "<>", from a path without a handler,
        // which gives nothing before the status.
        HttpListenerContextExt::SendResponse(context, "<" + HttpListenerRequestExt::GetBody(context->Request()) + ">");
    });
    // Nothing to send is refused, and the request stays open for another answer.
    server->OnData("/none", [](const Context& context) {
        EXPECT_THROW(HttpListenerContextExt::SendResponse(context, Value()), NullReferenceError);
        HttpListenerContextExt::SendResponse(context, "none");
    });
    server->Start();
    // The port is held by the first server, and Start itself has to report that.
    EXPECT_THROW(New<HttpServer>(port)->Start(), IoError);
    EXPECT_EQ(Curl("/none"), "none|200");

    // The query is left out of the match, but letter case counts: "/A" finds no handler and gets
    // an empty 200.
    EXPECT_EQ(Curl("/a?x=1"), "<>|200");
    EXPECT_EQ(Curl("/A"), "|200");
    // Two addresses in one curl call, which reuses the connection where it can. The two replies
    // and their statuses are printed end to end.
    EXPECT_EQ(Curl("/a", "-d 1 " + Url("/a")), "<1>|200<1>|200");
    // 0xFF is "я" in windows-1251 and invalid as UTF-8, so the answer is right only if the
    // header's charset is used.
    EXPECT_EQ(Curl("/a", "-H 'Content-Type: text/plain; charset=windows-1251' " + BodyFrom("\xFF")), "<я>|200");
    // 3 << 20 is 3,145,728 bytes, sent in chunks and so without a Content-Length. EXPECT_TRUE
    // keeps a mismatch from printing megabytes.
    const std::string large(3 << 20, 'x');
    EXPECT_TRUE(Curl("/a", "-H 'Transfer-Encoding: chunked' " + BodyFrom(large)) == "<" + large + ">|200");

    // One byte over the limit gives 413, and a method with spaces breaks the request line and
    // gives 400. Each logs one of the two failures taken below.
    EXPECT_EQ(Curl("/a", BodyFrom(std::string(MaxMessageBytes + 1, 'x'))), "|413");
    EXPECT_EQ(Curl("/a", "-X 'NOT A METHOD'"), "|400");
    EXPECT_THAT(TakeFailures(), testing::AllOf(SizeIs(2), Each(StartsWith("An HTTP request was refused"))));
}

TEST_F(HttpThreadTest, DisposingInsideADispatchSendsItsAnswerAndDropsTheUnanswered) {
    const auto server = New<HttpServer>(port);
    Context held;
    // Keeps the request open, so that one is still unanswered when the server is disposed.
    server->OnData("/hold", [&](const Context& context) { held = context; });
    server->OnData("/stop", [&](const Context& context) {
        HttpListenerContextExt::SendResponse(context, "bye");
        server->Dispose();
    });
    server->Start();
    const auto waiting = WebRequest::Get(Url("/hold"));
    // Makes sure that the request has reached its handler before "/stop" disposes the server.
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(held); }));

    EXPECT_EQ(Curl("/stop"), "bye|200");
    ASSERT_TRUE(StepUntil([&] { return waiting->IsCompleted(); }));
    EXPECT_FALSE(waiting->Succeeded());
    // The context outlives its server, and closing it then must still be possible.
    HttpListenerContextExt::Close(held);
    EXPECT_EQ(Curl("/stop"), "|000");
}

TEST_F(HttpThreadTest, RequestNodeRunsOneOutputForEachEntry) {
    const auto machine = RunGraph(R"({
        "go": {"type": "Zendra.CustomEvent", "inputs": {"name": "go"}, "next": {"trigger": "post.enter"}},
        "post": {"type": "Ostwick.Http.HttpRequestNode", "inputs": {"url": ")" +
                                  remote.Url("/") + R"("},
                 "next": {"onComplete": "done.enter", "throw": "threw.enter"}},)" +
                                  Mark("done", "post.receivedData") + "," + Mark("threw", "post.receivedData") + "}");
    // A reply, the mark expected and the number of warnings. Being JSON decides the output, not
    // the status: a 500 with JSON is "done". The later cases still show {"error":1} because
    // receivedData keeps the last value that parsed, so the first case has to stay first. An empty
    // reply runs "throw" without a warning.
    const std::tuple<LoopbackServer::Reply, std::string, size_t> cases[] = {
        {{R"({"error": 1})", 500}, R"(done {"error":1})", 0},
        {{}, R"(threw {"error":1})", 0},
        {{"<html>"}, R"(threw {"error":1})", 1},
        {{R"({"token": "5f)"}, R"(threw {"error":1})", 1},
    };
    // A reply that is not JSON is a warning that names the server, never a failure of the graph.
    for (const auto& [reply, mark, warnings] : cases) {
        remote.Serve("/", reply);
        SendCustomEvent(machine->GetGameObject(), "go");
        EXPECT_THAT(Marks(1), ElementsAre(mark));
        EXPECT_THAT(TakeFailures(), IsEmpty());
        const std::vector<std::string> warned = TakeWarnings();
        EXPECT_THAT(warned, SizeIs(warnings));
        EXPECT_THAT(warned, testing::Each(HasSubstr("The reply of " + remote.Url("/") + " is not JSON: ")));
    }
    // The graph gives the node no body, and "{}" is posted for it.
    EXPECT_EQ(remote.Requests().back().body, "{}");

    // Without an address the entry fails: nothing is posted and neither output runs.
    const size_t posted = remote.Requests().size();
    RunGraph(R"({
        "start": {"type": "Zendra.Start", "next": {"trigger": "post.enter"}},
        "post": {"type": "Ostwick.Http.HttpRequestNode", "next": {"onComplete": "done.enter", "throw": "threw.enter"}},)" +
             Mark("done") + "," + Mark("threw") + "}");
    // Leaves time for a wrongly sent request or mark to appear before their absence is checked.
    Step(10);
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr(R"("url" must not be null)")));
    EXPECT_THAT(Marks(), IsEmpty());
    EXPECT_EQ(remote.Requests().size(), posted);
}

TEST_F(HttpThreadTest, AGraphServesJsonUntilItEnds) {
    const auto machine = EchoServer(false);
    // Cut-off JSON and 100,000 nested arrays each give 400 and one failure. The valid posts that
    // follow show that the graph goes on serving.
    EXPECT_EQ(Curl("/a", "-d '{'"), "|400");
    EXPECT_EQ(Curl("/a", BodyFrom(std::string(100'000, '['))), "|400");
    EXPECT_THAT(TakeFailures(), SizeIs(2));
    // The spaces are gone from the answer, so it is the parsed value written anew and not the
    // bytes received. An empty body is echoed as "{}".
    EXPECT_EQ(Curl("/a", R"(-d '{ "a": "я" }')"), R"({"a":"я"}|200)");
    EXPECT_EQ(Curl("/a"), "{}|200");

    // The server must end with the object that runs its graph, after which curl gets no response.
    DestroyImmediate(machine->GetGameObject());
    EXPECT_EQ(Curl("/a"), "|000");
}

TEST_F(HttpThreadTest, AServerMadeToStartListensWithoutAStartNode) {
    // The graph has no start node for the server here, so only the autoStart setting can have
    // opened the port.
    const auto machine = EchoServer(true);
    EXPECT_EQ(Curl("/a", "-d '[1]'"), "[1]|200");
    DestroyImmediate(machine->GetGameObject());
    EXPECT_EQ(Curl("/a"), "|000");
}

} // namespace
} // namespace Karvo::Testing
