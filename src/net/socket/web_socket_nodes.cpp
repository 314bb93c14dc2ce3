#include "net/common/redaction.h"
#include "net/socket/web_socket_client.h"
#include "net/socket/web_socket_server.h"
#include "scripting/events/custom_event_unit.h"

namespace Ostwick::Socket {
namespace {

using Karvo::Net::Redact;
using Connection = Ref<WebSocketConnection_>;
using OptionalText = std::optional<std::string>;

/// Each instance listens on a hook of its own, so a delivery runs "trigger" only in the one that entered.
class SocketEventNode : public VisualScripting::CustomEventUnit {
protected:
    explicit SocketEventNode(std::string_view hookPrefix) : _prefix(hookPrefix) {}

    /// A subscriber that gives its arguments to `store` and then fires, for as long as the flow's instance lives.
    template <class Store>
    auto Delivery(const Flow& flow, Store store) {
        return [self = Ref(this), reference = flow.Reference(), store](const auto&... arguments) {
            if (reference && self->Guard(reference, [&] { store(arguments...); }))
                self->FireHook(reference);
        };
    }

private:
    EventHook GetHook(const GraphReference& reference) final { return NewHook(_prefix, reference->GetMachine()); }

    std::string_view _prefix;
};

class GetOrWaitOnCreateWebSocketNode final : public SocketEventNode {
public:
    GetOrWaitOnCreateWebSocketNode() : SocketEventNode("GetOrWaitWebSocket_") {}

private:
    void Definition() override {
        auto socketKey = ValueInput<OptionalText>("socketKey", std::nullopt);
        ValueOutput("socket", _socket);
        Action("enter", "exit", [=, this](Flow& flow) {
            WebSocketProtocolSubscribes::GetOrWaitOnCreateWebSocket(
                flow.Get(socketKey),
                Delivery(flow, [this](const std::string&, const Ref<KeyedSocket>& socket) { _socket = socket; }));
        });
        SocketEventNode::Definition();
    }

    Value _socket;

    static const Registration registered;
};

/// Delivers the connections that the socket has had so far, before "exit", and then each new one.
class WebSocketOnConnectionNode final : public SocketEventNode {
public:
    WebSocketOnConnectionNode() : SocketEventNode("WebSocketOnConnection_") {}

private:
    void Definition() override {
        auto socket = ValueInput<Value>("socket", nullptr);
        ValueOutput("connection", _connection);
        Action("enter", "exit", [=, this](Flow& flow) {
            const auto source = flow.Get(socket).AsObject<KeyedSocket>();
            if (!source)
                return;
            const auto deliver = Delivery(flow, [this](const Connection& connection) { _connection = connection; });
            for (const Connection& connection : std::vector(source->ProtocolSubscribes()->Connections()))
                deliver(connection);
            source->ProtocolSubscribes()->OnConnection(deliver);
        });
        SocketEventNode::Definition();
    }

    Connection _connection;

    static const Registration registered;
};

class WebSocketOnDataNode final : public SocketEventNode {
public:
    WebSocketOnDataNode() : SocketEventNode("WebSocketOnData_") {}

private:
    void Definition() override {
        auto event = ValueInput<OptionalText>("event", std::nullopt);
        auto socket = ValueInput<Value>("socket", nullptr);
        ValueOutput("connection", _connection);
        ValueOutput("event", _event);
        ValueOutput("data", _data);
        Action("enter", "exit", [=, this](Flow& flow) {
            const auto store = [this](const auto&... message) {
                std::tie(_connection, _event, _data) = std::tie(message...);
            };
            const OptionalText name = flow.Get(event);
            if (const auto source = flow.Get(socket).AsObject<KeyedSocket>())
                source->ProtocolSubscribes()->OnData(name, Delivery(flow, store));
        });
        SocketEventNode::Definition();
    }

    Connection _connection;
    std::optional<std::string> _event;
    JsonNode _data;

    static const Registration registered;
};

class WebSocketConnectionSendNode final : public SocketEventNode {
public:
    /// Wait for a reply: by default the event followed by ".result".
    bool withResult = false;
    /// The graph names the reply's event.
    bool uniqueEventKeyResult = false;

    WebSocketConnectionSendNode() : SocketEventNode("WebSocketConnectionSendCompleted_") {}

private:
    void Definition() override {
        auto event = ValueInput<OptionalText>("event", std::nullopt);
        auto data = ValueInput<JsonNode>("data", nullptr);
        auto connection = ValueInput<Connection>("connection", nullptr);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            const OptionalText name = flow.Get(event);
            const Connection target = flow.Get(connection);
            if (withResult)
                SendWithResult(flow, target, name, flow.Get(data));
            else
                target->Send(name, flow.Get(data));
        });
        if (!withResult)
            return;
        if (uniqueEventKeyResult)
            _eventKeyResult = ValueInput<std::string>("eventKeyResult", "");
        ValueOutput("resultJsonNode", _resultJsonNode);
        ValueOutput("connection_", _connection);
        SocketEventNode::Definition();
    }

    void SendWithResult(Flow& flow, const Connection& connection, const OptionalText& event, const JsonNode& data) {
        const std::string shownEvent = event.value_or("");
        const auto store = [=, this](const JsonNode& reply) {
            Log::Info(Format("2 Connection receive data: event={0}, data={1}", shownEvent, Redact(data)));
            _resultJsonNode = reply;
            _connection = connection;
            Log::Info(Format("check _resultJsonNode : = {0}", Redact(reply)));
        };
        connection->SendWithResult(event, data, Delivery(flow, store),
                                   uniqueEventKeyResult ? flow.Get(_eventKeyResult) : shownEvent + ".result");
    }

    ValueIn<std::string> _eventKeyResult;
    JsonNode _resultJsonNode;
    Connection _connection;

    static const Registration registered;
};

class NewWebSocketClientNode final : public Unit {
public:
    bool autoConnect = false;

private:
    void Definition() override {
        auto host = ValueInput<std::string>("host", "");
        auto port = ValueInput<uint16_t>("port", 0);
        auto socketKey = ValueInput<OptionalText>("socketKey", std::nullopt);
        ValueOutput("client", _client);
        Action("enter", "exit", [=, this](Flow& flow) {
            const std::string hostName = flow.Get(host);
            const uint16_t portNumber = flow.Get(port);
            const std::string address = fmt::format("ws://{}:{}", hostName, portNumber);
            _client = New<WebSocketClient>(flow.Get(socketKey), address);
            if (autoConnect)
                _client->Connect();
        });
    }

    Ref<WebSocketClient> _client;

    static const Registration registered;
};

class NewWebSocketServerNode final : public Unit {
public:
    bool autoStart = false;

private:
    void Definition() override {
        auto port = ValueInput<uint16_t>("port", 0);
        auto socketKey = ValueInput<OptionalText>("socketKey", std::nullopt);
        ValueOutput("server", _server);
        Action("enter", "exit", [=, this](Flow& flow) {
            const uint16_t number = flow.Get(port);
            Log::Info(fmt::format("port = {}", number));
            _server = New<WebSocketServer>(flow.Get(socketKey), number);
            if (autoStart)
                _server->Start();
        });
    }

    Ref<WebSocketServer> _server;

    static const Registration registered;
};

class WebSocketClientConnectNode final : public Unit {
    void Definition() override {
        auto client = ValueInput<Ref<WebSocketClient>>("client", nullptr);
        Action("enter", "exit", [=](Flow& flow) { flow.Get(client)->Connect(); });
    }
};

class WebSocketServerStartNode final : public Unit {
    void Definition() override {
        auto server = ValueInput<Ref<WebSocketServer>>("server", nullptr);
        Action("enter", "exit", [=](Flow& flow) { flow.Get(server)->Start(); });
    }
};

class WebSocketDisposeNode final : public Unit {
    void Definition() override {
        auto socket = ValueInput<Value>("socket", 0);
        Action("enter", "exit", [=](Flow& flow) {
            if (const auto target = flow.Get(socket).AsObject<KeyedSocket>())
                target->Dispose();
        });
    }
};

/// Reads a connection's custom data, and sets it when one is given.
class WebSocketConnectionNode final : public Unit {
    void Definition() override {
        auto connection = ValueInput<Connection>("connection");
        auto customData = ValueInput<Value>("_customData", nullptr);
        ValueOutput("_connection", _connection);
        ValueOutput("customData", [this](Flow&) { return _connection->customData; });
        Action("enter", "exit", [=, this](Flow& flow) {
            const Connection given = flow.Get(connection);
            if (!given)
                ThrowNullReference();
            if (Value tag = flow.Get(customData); !tag.IsNone())
                given->customData = std::move(tag);
            _connection = given;
        });
    }

    Connection _connection;

    static const Registration registered;
};

template <class T>
Node<T> SocketNode(std::string_view name, std::string_view title) {
    return Node<T>(name).Title(title).Category("_Ostwick/WebSocket");
}

const Registration GetOrWaitOnCreateWebSocketNode::registered =
    SocketNode<GetOrWaitOnCreateWebSocketNode>("Ostwick.Socket.GetOrWaitOnCreateWebSocketNode",
                                               "WebSocket.GetOrWaitOnCreateWebSocket")
        .State("_socket", &GetOrWaitOnCreateWebSocketNode::_socket);

const Registration WebSocketOnConnectionNode::registered =
    SocketNode<WebSocketOnConnectionNode>("Ostwick.Socket.WebSocketOnConnectionNode", "WebSocket.OnConnection")
        .State("_connection", &WebSocketOnConnectionNode::_connection);

const Registration WebSocketOnDataNode::registered =
    SocketNode<WebSocketOnDataNode>("Ostwick.Socket.WebSocketOnDataNode", "WebSocket.OnData")
        .State("_connection", &WebSocketOnDataNode::_connection)
        .State("_event", &WebSocketOnDataNode::_event)
        .State("_data", &WebSocketOnDataNode::_data);

const Registration WebSocketConnectionSendNode::registered =
    SocketNode<WebSocketConnectionSendNode>("Ostwick.Socket.WebSocketConnectionSendNode", "WebSocketConnection.Send")
        .Field("withResult", &WebSocketConnectionSendNode::withResult)
        .Label("With result")
        .Field("uniqueEventKeyResult", &WebSocketConnectionSendNode::uniqueEventKeyResult)
        .Label("Unique EventKeyResult")
        .State("_resultJsonNode", &WebSocketConnectionSendNode::_resultJsonNode)
        .State("_connection", &WebSocketConnectionSendNode::_connection);

const Registration NewWebSocketClientNode::registered =
    SocketNode<NewWebSocketClientNode>("Ostwick.Socket.NewWebSocketClientNode", "new WebSocketClient")
        .Field("autoConnect", &NewWebSocketClientNode::autoConnect)
        .Label("Auto connect")
        .State("_client", &NewWebSocketClientNode::_client);

const Registration NewWebSocketServerNode::registered =
    SocketNode<NewWebSocketServerNode>("Ostwick.Socket.NewWebSocketServerNode", "new WebSocketServer")
        .Field("autoStart", &NewWebSocketServerNode::autoStart)
        .Label("Auto start")
        .State("_server", &NewWebSocketServerNode::_server);

const Registration WebSocketConnectionNode::registered =
    SocketNode<WebSocketConnectionNode>("Ostwick.Socket.WebSocketConnectionNode", "WebSocket.WebSocketConnection")
        .State("_connection", &WebSocketConnectionNode::_connection);

const Registration registered[] = {
    SocketNode<WebSocketClientConnectNode>("Ostwick.Socket.WebSocketClientConnectNode", "WebSocketClient.Connect"),
    SocketNode<WebSocketServerStartNode>("Ostwick.Socket.WebSocketServerStartNode", "WebSocketServer.Start"),
    SocketNode<WebSocketDisposeNode>("Ostwick.Socket.WebSocketDisposeNode", "WebSocket.Dispose"),
};

} // namespace
} // namespace Ostwick::Socket
