#include "net/net_test.h"
#include "net/socket/web_socket_client.h"
#include "net/socket/web_socket_main_thread.h"
#include "net/socket/web_socket_server.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Karvo::Testing {
namespace {

using namespace Ostwick::Socket;
using Connection = Ref<WebSocketConnection_>;

class WebSocketThreadTest : public NetTest {
protected:
    WebSocketThreadTest() { WebSocketMainThread::Instance(); }

    std::future<std::string> StartPeer(std::string_view role) const {
        return StartCommand(fmt::format("/usr/bin/python3 '{}/tests/net/peers/web_socket_peer.py' {} {}",
                                        KARVO_SOURCE_FOLDER, role, port));
    }

    Ref<WebSocketServer> StartEchoServer(const std::string& replyEvent = "echo") const {
        const auto server = New<WebSocketServer>("server", port);
        server->ProtocolSubscribes()->OnData("echo",
                                             [=](const Connection& from, const std::string&, const JsonNode& data) {
                                                 EXPECT_TRUE(MainThread::IsCurrent());
                                                 from->Send(replyEvent, data);
                                             });
        server->Start();
        return server;
    }

    Ref<WebSocketClient> NewClient(std::string key = "client") const {
        return New<WebSocketClient>(std::move(key), fmt::format("ws://127.0.0.1:{}", port));
    }

    /// Absent when the attempt fails.
    Connection Connect(const Ref<WebSocketClient>& client) {
        const auto& connections = client->ProtocolSubscribes()->Connections();
        const size_t before = connections.size();
        client->Connect();
        Step(2);
        return connections.size() > before ? connections.back() : nullptr;
    }

    const uint16_t port = UnusedPort();
};

TEST_F(WebSocketThreadTest, ClientTalksToAForeignServerAndKeepsTokensOutOfTheLog) {
    auto peer = StartPeer("echo");
    const auto client = NewClient();
    Connection connection;
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(connection = Connect(client)); }));
    TakeFailures();

    const JsonNode sent[] = {std::string(3 << 20, 'x'), JsonNode::Parse(R"({"token": "secret", "a": 1})"),
                             R"({"token": "secret"})"};
    for (const JsonNode& data : sent) {
        JsonNode reply;
        connection->SendWithResult("/flow", data, [&](const JsonNode& received) { reply = received; });
        ASSERT_TRUE(StepUntil([&] { return !reply.IsAbsent(); }));
        EXPECT_TRUE(reply.DeepEquals(data));
    }
    const auto log = TakeInfos();
    EXPECT_THAT(log, Contains(R"(1 Connection receive data: event=/flow, data={"a":1})"));
    EXPECT_THAT(log, Each(Not(HasSubstr("secret"))));

    client->Dispose();
    EXPECT_THROW(connection->Send("late", nullptr), InvalidOperationError);
    EXPECT_EQ(Output(std::move(peer)), "1000\n");
}

TEST_F(WebSocketThreadTest, ServerOutlivesAForeignClientsBadMessagesAndFrames) {
    StartEchoServer();
    EXPECT_EQ(Output(StartPeer("abuse")), "1002\n1009\n404\n");
    EXPECT_THAT(AwaitFailures(2), Each(StartsWith("A WebSocket connection failed")));

    EXPECT_EQ(Output(StartPeer("talk")), "True\n");
    EXPECT_THAT(TakeFailures(),
                ElementsAre(HasSubstr("FormatError"), HasSubstr("not a JSON object"), HasSubstr("FormatError")));
}

TEST_F(WebSocketThreadTest, WaitsOfOneKeyShareTheFirstReplyAndComeBeforeTheSocketsSubscribers) {
    StartEchoServer();
    const auto client = NewClient();
    const Connection connection = Connect(client);
    std::vector<std::string> heard;
    client->ProtocolSubscribes()->OnData("echo", [&](const Connection&, const std::string&, const JsonNode& data) {
        heard.push_back("socket " + data.AsText());
    });
    for (const int number : {1, 2})
        connection->SendWithResult("echo", number,
                                   [&](const JsonNode& data) { heard.push_back("wait " + data.AsText()); });

    ASSERT_TRUE(StepUntil([&] { return heard.size() >= 4; }));
    EXPECT_THAT(heard, ElementsAre("wait 1", "wait 1", "socket 1", "socket 2"));
}

TEST_F(WebSocketThreadTest, AConnectionKeepsNoSubscriberUnderAnEventThatIsNone) {
    StartEchoServer();
    const Connection connection = Connect(NewClient());
    int heard = 0;
    const Value subscriber = Value::Of(Callback<JsonNode>([&](const JsonNode&) { ++heard; }));
    const std::pair<std::string_view, Value> calls[] = {
        {"SubscribeOnData", subscriber}, {"UnsubscribeOnData", subscriber}, {"RunOnData", JsonNode(1)}};
    for (const auto& [method, second] : calls) {
        const std::vector<Value> arguments = {Value(), second};
        EXPECT_THROW(connection->GetType().FindMethod(method, arguments.size())->Invoke(connection, arguments),
                     ArgumentError)
            << method;
    }
    connection->RunOnData("", 1);
    EXPECT_EQ(heard, 0);
}

TEST_F(WebSocketThreadTest, AServerIsRegisteredOnceByItsFirstClientAndKeysAreNeverReused) {
    const auto server = StartEchoServer();
    int calls = 0;
    WebSocketProtocolSubscribes::GetOrWaitOnCreateWebSocket(
        "server", [&](const std::string&, const Ref<KeyedSocket>& socket) { calls += socket == server; });
    Step(3);
    EXPECT_EQ(calls, 0);

    Connect(NewClient("a"));
    Connect(NewClient("b"));
    ASSERT_TRUE(StepUntil([&] { return server->ProtocolSubscribes()->Connections().size() == 2; }));
    EXPECT_EQ(calls, 1);
    EXPECT_THROW(NewClient("a"), ArgumentError);
    EXPECT_THROW(New<WebSocketClient>("c", "http://host"), ArgumentError);
    EXPECT_THROW(New<WebSocketServer>("second", port)->Start(), IoError);
}

TEST_F(WebSocketThreadTest, ReportsARefusalAndEachCloseInOrderAcrossReconnects) {
    const auto client = NewClient();
    std::vector<Connection> closed;
    client->ProtocolSubscribes()->OnDisconnect([&](const Connection& connection) { closed.push_back(connection); });
    EXPECT_FALSE(Connect(client));
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("refused")));

    const auto server = StartEchoServer();
    server->ProtocolSubscribes()->OnData("bye", [=](const Connection& from, const std::string&, const JsonNode&) {
        from->Send("last", 7);
        server->Dispose();
    });
    const Connection first = Connect(client);
    client->Dispose();
    const Connection second = Connect(client);
    int last = 0;
    second->SendWithResult("bye", nullptr, [&](const JsonNode& data) { last = data.AsInt(); }, "last");

    ASSERT_TRUE(StepUntil([&] { return closed.size() == 3; }));
    EXPECT_THAT(closed, ElementsAre(Connection(), first, second));
    EXPECT_EQ(last, 7);
    EXPECT_NO_THROW(server->Start());
}

TEST_F(WebSocketThreadTest, ShutdownDropsASilentPeerAndUnansweredWaits) {
    StartEchoServer();
    const int silent = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(silent, 0);
    const sockaddr_in address{AF_INET, htons(port), {htonl(INADDR_LOOPBACK)}};
    ASSERT_EQ(connect(silent, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const Connection connection = Connect(NewClient());
    connection->SendWithResult("never", nullptr, [connection](const JsonNode&) {});

    Reboot();
    char byte = 0;
    EXPECT_EQ(recv(silent, &byte, 1, 0), 0);
    close(silent);
    EXPECT_THROW(connection->Send("late", nullptr), InvalidOperationError);
    EXPECT_NO_THROW(StartEchoServer());
}

TEST_F(WebSocketThreadTest, UnconnectedKeysAndEventsAreNoneNotEmpty) {
    auto peer = StartPeer("record");
    // Under the empty key, where no unconnected input may find it.
    const auto unkeyed = NewClient("");
    RunGraph(R"({
        "startClient": {"type": "Zendra.Start", "next": {"trigger": "client.enter"}},
        "client": {"type": "Ostwick.Socket.NewWebSocketClientNode",
                   "inputs": {"host": "127.0.0.1", "port": )" +
             std::to_string(port) + R"(, "socketKey": "c"}},
        "startFind": {"type": "Zendra.Start", "next": {"trigger": "find.enter"}},
        "find": {"type": "Ostwick.Socket.GetOrWaitOnCreateWebSocketNode", "inputs": {"socketKey": "c"},
                 "next": {"trigger": "both.enter"}},
        "both": {"type": "Zendra.Sequence", "settings": {"outputCount": 2}, "next": {"0": "each.enter", "1": "data.enter"}},
        "each": {"type": "Ostwick.Socket.WebSocketOnConnectionNode", "inputs": {"socket": {"from": "find.socket"}},
                 "next": {"trigger": "send.enter"}},
        "send": {"type": "Ostwick.Socket.WebSocketConnectionSendNode", "inputs": {"connection": {"from": "each.connection"}}},
        "data": {"type": "Ostwick.Socket.WebSocketOnDataNode", "inputs": {"socket": {"from": "find.socket"}}},
        "startUnkeyed": {"type": "Zendra.Start", "next": {"trigger": "unkeyed.enter"}},
        "unkeyed": {"type": "Ostwick.Socket.NewWebSocketClientNode", "inputs": {"host": "127.0.0.1", "port": 1}},
        "startLost": {"type": "Zendra.Start", "next": {"trigger": "lost.enter"}},
        "lost": {"type": "Ostwick.Socket.GetOrWaitOnCreateWebSocketNode", "next": {"trigger": "foundUnkeyed.enter"}},)" +
             Mark("foundUnkeyed") + "}");
    Ref<KeyedSocket> client;
    WebSocketProtocolSubscribes::GetOrWaitOnCreateWebSocket(
        "c", [&](const std::string&, const Ref<KeyedSocket>& socket) { client = socket; });
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(client); }));
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(Connect(client.As<WebSocketClient>())); }));

    EXPECT_EQ(Output(std::move(peer)), "{\"e\":null,\"d\":null}\n");
    const std::vector<std::string> failures = TakeFailures();
    const auto missing = [&](std::string_view argument) {
        const std::string text = fmt::format(R"("{}" must not be null)", argument);
        return std::ranges::count_if(failures,
                                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_EQ(missing("socketKey"), 2);
    EXPECT_EQ(missing("event"), 1);
    EXPECT_THAT(Marks(), IsEmpty());
}

TEST_F(WebSocketThreadTest, GraphsMakeSocketsByTheirTypesConnectThemAndTagTheirConnections) {
    RunGraph(fmt::format(R"({{
        "start": {{"type": "Zendra.Start", "next": {{"trigger": "server.enter"}}}},
        "server": {{"type": "Zendra.InvokeMember", "settings": {{"member": "Ostwick.Socket.WebSocketServer.Create", "argumentCount": 2}},
                   "inputs": {{"argument_0": "s", "argument_1": {0}}}, "next": {{"exit": "listen.enter"}}}},
        "listen": {{"type": "Ostwick.Socket.WebSocketServerStartNode", "inputs": {{"server": {{"from": "server.result"}}}},
                   "next": {{"exit": "client.enter"}}}},
        "client": {{"type": "Zendra.InvokeMember", "settings": {{"member": "Ostwick.Socket.WebSocketClient.Create", "argumentCount": 2}},
                   "inputs": {{"argument_0": "c", "argument_1": "ws://127.0.0.1:{0}"}}, "next": {{"exit": "connect.enter"}}}},
        "connect": {{"type": "Ostwick.Socket.WebSocketClientConnectNode", "inputs": {{"client": {{"from": "client.result"}}}},
                    "next": {{"exit": "connected.enter"}}}},
        {1}}})",
                         port, Mark("connected")));
    std::map<std::string, Ref<KeyedSocket>> sockets;
    for (const std::string key : {"s", "c"}) {
        WebSocketProtocolSubscribes::GetOrWaitOnCreateWebSocket(
            key, [&](const std::string& found, const Ref<KeyedSocket>& socket) { sockets[found] = socket; });
    }
    EXPECT_THAT(Marks(1), ElementsAre("connected"));
    ASSERT_TRUE(StepUntil([&] {
        return sockets.size() == 2 && sockets["s"]->ProtocolSubscribes()->Connections().size() == 1 &&
               sockets["c"]->ProtocolSubscribes()->Connections().size() == 1;
    }));
    ASSERT_TRUE(sockets["s"].As<WebSocketServer>() && sockets["c"].As<WebSocketClient>());
    const Connection client = sockets["c"]->ProtocolSubscribes()->Connections().front();
    const Connection server = sockets["s"]->ProtocolSubscribes()->Connections().front();

    // Each row tags a connection, or fails to, and reads the tag back through the node.
    struct Case {
        Connection connection;
        const char* tagInput;
        Value tag;
        /// Absent when the node fails, which ends the flow that entered it.
        std::optional<std::string> read;
    };
    const Case cases[] = {
        {client, R"(, "_customData": {"from": "go.argument_1"})", Value("mine"), "mine"},
        {client, R"(, "_customData": {"from": "go.argument_1"})", Value(), "mine"},
        {client, "", Value(), "mine"},
        {server, R"(, "_customData": {"from": "go.argument_1"})", Value(7), "7"},
        {nullptr, R"(, "_customData": {"from": "go.argument_1"})", Value(8), std::nullopt},
    };
    for (size_t row = 0; row < std::size(cases); ++row) {
        const Case& test = cases[row];
        const auto host = RunGraph(fmt::format(R"({{
            "go": {{"type": "Zendra.CustomEvent", "settings": {{"argumentCount": 2}}, "inputs": {{"name": "go"}},
                    "next": {{"trigger": "tag.enter"}}}},
            "tag": {{"type": "Ostwick.Socket.WebSocketConnectionNode",
                    "inputs": {{"connection": {{"from": "go.argument_0"}}{}}}, "next": {{"exit": "check.enter"}}}},
            "same": {{"type": "Zendra.Equal", "inputs": {{"a": {{"from": "tag._connection"}}, "b": {{"from": "go.argument_0"}}}}}},
            "check": {{"type": "Zendra.If", "inputs": {{"condition": {{"from": "same.result"}}}}, "next": {{"ifTrue": "read.enter"}}}},
            {}}})",
                                               test.tagInput, Mark("read", "tag.customData")))
                              ->GetGameObject();
        Step();
        bool failed = false;
        try {
            SendCustomEvent(host, "go", {Value(test.connection), test.tag});
        } catch (const NullReferenceError&) {
            failed = true;
        }
        EXPECT_EQ(failed, !test.read) << row;
        EXPECT_EQ(Marks(), test.read ? std::vector{"read " + *test.read} : std::vector<std::string>()) << row;
    }
    EXPECT_EQ(client->customData, Value("mine"));
    EXPECT_EQ(server->customData, Value(7));
}

TEST_F(WebSocketThreadTest, NodesStartTheirSocketsWhenAskedAndWaitForTheReplyKeyChosen) {
    RunGraph(fmt::format(R"({{
        "start": {{"type": "Zendra.Start", "next": {{"trigger": "server.enter"}}}},
        "server": {{"type": "Ostwick.Socket.NewWebSocketServerNode", "settings": {{"autoStart": true}},
                   "inputs": {{"socketKey": "s", "port": {0}}}, "next": {{"exit": "client.enter"}}}},
        "client": {{"type": "Ostwick.Socket.NewWebSocketClientNode", "settings": {{"autoConnect": true}},
                   "inputs": {{"socketKey": "c", "host": "127.0.0.1", "port": {0}}}, "next": {{"exit": "made.enter"}}}},
        {1}}})",
                         port, Mark("made")));
    EXPECT_THAT(Marks(1), ElementsAre("made"));
    std::map<std::string, Ref<KeyedSocket>> sockets;
    for (const std::string key : {"s", "c"}) {
        WebSocketProtocolSubscribes::GetOrWaitOnCreateWebSocket(
            key, [&](const std::string& found, const Ref<KeyedSocket>& socket) { sockets[found] = socket; });
    }
    ASSERT_TRUE(StepUntil([&] { return sockets.size() == 2; }));
    // The client's attempt had ended before the node went on.
    ASSERT_THAT(sockets["c"]->ProtocolSubscribes()->Connections(), SizeIs(1));
    sockets["s"]->ProtocolSubscribes()->OnData("ask",
                                               [](const Connection& from, const std::string&, const JsonNode& data) {
                                                   from->Send("ask.result", JsonNode::Parse("[1]"));
                                                   from->Send("mine", data);
                                               });

    // Each row waits for the reply under its key; a value that is no socket gives no connections.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {R"("withResult": true)", "", "reply [1]"},
        {R"("withResult": true, "uniqueEventKeyResult": true)", R"("eventKeyResult": "mine",)", "reply [5]"},
    };
    for (const auto& [settings, key, expected] : cases) {
        const auto host = RunGraph(fmt::format(R"({{
            "go": {{"type": "Zendra.CustomEvent", "settings": {{"argumentCount": 1}}, "inputs": {{"name": "go"}},
                    "next": {{"trigger": "none.enter"}}}},
            "none": {{"type": "Ostwick.Socket.WebSocketOnConnectionNode", "inputs": {{"socket": "c"}},
                      "next": {{"trigger": "lost.enter", "exit": "ask.enter"}}}},
            "ask": {{"type": "Ostwick.Socket.WebSocketConnectionSendNode", "settings": {{{}}},
                    "inputs": {{"event": "ask", {} "data": {{"json": [5]}}, "connection": {{"from": "go.argument_0"}}}},
                    "next": {{"trigger": "reply.enter"}}}},
            {}, {}}})",
                                               settings, key, Mark("reply", "ask.resultJsonNode"), Mark("lost")))
                              ->GetGameObject();
        Step();
        SendCustomEvent(host, "go", {Value(sockets["c"]->ProtocolSubscribes()->Connections().front())});
        EXPECT_THAT(Marks(1), ElementsAre(expected)) << settings;
        Step(5);
        EXPECT_THAT(Marks(), IsEmpty()) << settings;
        DestroyImmediate(host);
    }
}

TEST_F(WebSocketThreadTest, GraphsServeAndAReplyRunsInTheInstanceThatAsked) {
    RunGraph(R"({
        "start": {"type": "Zendra.Start", "next": {"trigger": "new.enter"}},
        "new": {"type": "Ostwick.Socket.NewWebSocketServerNode", "inputs": {"socketKey": "s", "port": )" +
             std::to_string(port) + R"(},
                "next": {"exit": "listen.enter"}},
        "listen": {"type": "Ostwick.Socket.WebSocketServerStartNode", "inputs": {"server": {"from": "new.server"}},
                   "next": {"exit": "data.enter"}},
        "data": {"type": "Ostwick.Socket.WebSocketOnDataNode", "inputs": {"event": "ask", "socket": {"from": "new.server"}},
                 "next": {"trigger": "answer.enter"}},
        "answer": {"type": "Ostwick.Socket.WebSocketConnectionSendNode",
                   "inputs": {"event": "ask.result", "data": {"from": "data.data"}, "connection": {"from": "data.connection"}}}})");
    Step();
    const Connection connection = Connect(NewClient());

    const auto asker = RunGraph(R"({
        "go": {"type": "Zendra.CustomEvent", "inputs": {"name": "go"}, "next": {"trigger": "get.enter"}},
        "get": {"type": "Ostwick.Socket.GetOrWaitOnCreateWebSocketNode", "inputs": {"socketKey": "client"},
                "next": {"trigger": "each.enter"}},
        "each": {"type": "Ostwick.Socket.WebSocketOnConnectionNode", "inputs": {"socket": {"from": "get.socket"}},
                 "next": {"trigger": "tag.enter"}},
        "tag": {"type": "Ostwick.Socket.WebSocketConnectionNode",
                "inputs": {"connection": {"from": "each.connection"}, "_customData": "mine"}, "next": {"exit": "ask.enter"}},
        "ask": {"type": "Ostwick.Socket.WebSocketConnectionSendNode", "settings": {"withResult": true},
                "inputs": {"event": "ask", "data": {"json": [5]}, "connection": {"from": "tag._connection"}},
                "next": {"trigger": "both.enter"}},
        "both": {"type": "Zendra.Sequence", "settings": {"outputCount": 3},
                 "next": {"0": "reply.enter", "1": "in.enter", "2": "close.enter"}},
        "close": {"type": "Ostwick.Socket.WebSocketDisposeNode", "inputs": {"socket": {"from": "get.socket"}}},
        "this": {"type": "Zendra.This"},)" +
                                    Mark("reply", "ask.resultJsonNode") + "," + Mark("in", "this.self") + "}",
                                GameObject::Create("Asker"));
    GameObject::Create("Bystander")->AddComponent<ScriptMachine>()->SetGraph(asker->Graph());
    SendCustomEvent(asker->GetGameObject(), "go");

    EXPECT_THAT(Marks(2), ElementsAre("reply [5]", StartsWith("in Asker")));
    EXPECT_EQ(connection->customData, Value("mine"));
    EXPECT_THROW(connection->Send("late", nullptr), InvalidOperationError);
}

} // namespace
} // namespace Karvo::Testing
