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

void PostCreated(const Subscribes::SocketCallback& callback, const std::string& key, const Ref<KeyedSocket>& socket) {
    WebSocketMainThread::OnUpdateOneTime() += [=] { callback(key, socket); };
}

const StartupHook startup(StartupPhase::BeforeSplashScreen, &Subscribes::StaticInitialize);
const ShutdownHook shutdown([] {
    for (const auto& [key, socket] : registry->sockets)
        socket->ProtocolSubscribes()->ReleaseReferences();
});

const Registration registered[] = {
    Class<Subscribes>("Ostwick.Socket.WebSocketProtocolSubscribes")
        .Property("connections", &Subscribes::Connections)
        .Method("GetOrWaitOnCreateWebSocket", &Subscribes::GetOrWaitOnCreateWebSocket)
        .Method("RunOnCreateWebSocket", &Subscribes::RunOnCreateWebSocket)
        .Method("OnConnection", &Subscribes::OnConnection)
        .Method("OnDisconnect", &Subscribes::OnDisconnect)
        .Method("OnData", &Subscribes::OnData)
        .Method("RunOnConnection", &Subscribes::RunOnConnection)
        .Method("RunOnDisconnect", &Subscribes::RunOnDisconnect)
        .Method("RunOnData", &Subscribes::RunOnData),
    Class<KeyedSocket>("Ostwick.Socket.KeyedSocket")
        .State("socketKey", &KeyedSocket::socketKey)
        .Property("ProtocolSubscribes", &KeyedSocket::ProtocolSubscribes)
        .Method("Dispose", &KeyedSocket::Dispose),
};

} // namespace

void Subscribes::StaticInitialize() {
    *registry = {};
}

void Subscribes::GetOrWaitOnCreateWebSocket(const std::string& socketKey, const SocketCallback& callback) {
    registry->onCreateSocket.Add(socketKey, callback);
    if (const auto found = registry->sockets.find(socketKey); found != registry->sockets.end())
        PostCreated(callback, socketKey, found->second);
}

void Subscribes::RunOnCreateWebSocket(const std::string& socketKey, const Ref<KeyedSocket>& socket) {
    if (!socket)
        ThrowNullReference();
    if (!registry->sockets.try_emplace(socketKey, socket).second)
        throw ArgumentError(fmt::format("The socket key \"{}\" is already registered.", socketKey));
    if (const SocketCallback waiting = registry->onCreateSocket[socketKey])
        PostCreated(waiting, socketKey, socket);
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
