#include "net/socket/web_socket_protocol_subscribes.h"

#include "net/socket/web_socket_main_thread.h"

namespace Ostwick::Socket {
namespace {

using Subscribes = WebSocketProtocolSubscribes;

struct Registry {
    Karvo::Net::SubscriberTable<std::string, Ref<KeyedSocket>> onCreateSocket;
    std::map<std::string, Ref<KeyedSocket>> sockets;
};

PerBoot<Registry> registry;

const std::string& RequireKey(const std::optional<std::string>& key, std::string_view argument) {
    if (!key)
        throw ArgumentError(fmt::format("The argument \"{}\" must not be null.", argument));
    return *key;
}

void PostCreated(const Subscribes::SocketCallback& callback, const std::string& key, const Ref<KeyedSocket>& socket) {
    WebSocketMainThread::OnUpdateOneTime() += [=] { callback(key, socket); };
}

const StartupHook startup(StartupPhase::BeforeSplashScreen, &Subscribes::StaticInitialize);
const ShutdownHook shutdown([] {
    for (const auto& [key, socket] : registry->sockets)
        socket->ProtocolSubscribes()->ReleaseReferences();
});

} // namespace

const Registration KeyedSocket::registered = Class<KeyedSocket>("Ostwick.Socket.KeyedSocket")
                                                 .State("_protocolSubscribes", &KeyedSocket::_protocolSubscribes)
                                                 .State("socketKey", &KeyedSocket::socketKey)
                                                 .Property("ProtocolSubscribes", &KeyedSocket::ProtocolSubscribes)
                                                 .Method("Dispose", &KeyedSocket::Dispose);

const Registration Subscribes::registered =
    Class<Subscribes>("Ostwick.Socket.WebSocketProtocolSubscribes")
        .State("_onConnection", &Subscribes::_onConnection)
        .State("_connections", &Subscribes::_connections)
        .State("_onDisconnect", &Subscribes::_onDisconnect)
        .State("_onData", &Subscribes::_onData)
        .Property("connections", &Subscribes::Connections)
        .Method("StaticInitialize", &Subscribes::StaticInitialize)
        .Method("GetOrWaitOnCreateWebSocket", &Subscribes::GetOrWaitOnCreateWebSocket)
        .Method("RunOnCreateWebSocket", &Subscribes::RunOnCreateWebSocket)
        .Method("OnConnection", &Subscribes::OnConnection)
        .Method("OnDisconnect", &Subscribes::OnDisconnect)
        .Method("OnData", &Subscribes::OnData)
        .Method("RunOnConnection", &Subscribes::RunOnConnection)
        .Method("RunOnDisconnect", &Subscribes::RunOnDisconnect)
        .Method("RunOnData", &Subscribes::RunOnData);

void Subscribes::StaticInitialize() {
    *registry = {};
}

void Subscribes::GetOrWaitOnCreateWebSocket(const std::optional<std::string>& key, const SocketCallback& callback) {
    const std::string& socketKey = RequireKey(key, "socketKey");
    registry->onCreateSocket.Add(socketKey, callback);
    if (const auto found = registry->sockets.find(socketKey); found != registry->sockets.end())
        PostCreated(callback, socketKey, found->second);
}

void Subscribes::RunOnCreateWebSocket(const std::optional<std::string>& key, const Ref<KeyedSocket>& socket) {
    if (!socket)
        ThrowNullReference();
    const std::string& socketKey = RequireKey(key, "socketKey");
    if (!registry->sockets.try_emplace(socketKey, socket).second)
        throw ArgumentError(fmt::format("The socket key \"{}\" is already registered.", socketKey));
    if (const SocketCallback waiting = registry->onCreateSocket[socketKey])
        PostCreated(waiting, socketKey, socket);
}

void Subscribes::OnData(const std::optional<std::string>& event, const DataCallback& callback) {
    _onData.Add(RequireKey(event, "event"), callback);
}

void Subscribes::RunOnConnection(const Ref<WebSocketConnection_>& connection) {
    WebSocketMainThread::Post(this, [=, this] {
        _connections.push_back(connection);
        _onConnection(connection);
    });
}

void Subscribes::RunOnDisconnect(const Ref<WebSocketConnection_>& connection) {
    WebSocketMainThread::Post(this, [=, this] { _onDisconnect(connection); });
}

void Subscribes::RunOnData(const Ref<WebSocketConnection_>& connection, const std::string& event,
                           const JsonNode& data) {
    if (const DataCallback subscribers = _onData[event])
        WebSocketMainThread::Post(this, [=] { subscribers(connection, event, data); });
}

void Subscribes::Dispatch(const Ref<WebSocketConnection_>& connection, std::string_view frame) {
    const auto [event, data] = SocketMessage::Parse(frame);
    RunOnData(connection, event, data);
    connection->RunOnData(event, data);
}

void Subscribes::ReleaseReferences() {
    for (const auto& connection : std::exchange(_connections, {})) {
        if (connection)
            connection->ReleaseReferences();
    }
    _onConnection = nullptr;
    _onDisconnect = nullptr;
    _onData.Clear();
}

} // namespace Ostwick::Socket
