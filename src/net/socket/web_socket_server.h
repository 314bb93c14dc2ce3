#pragma once

#include "net/socket/web_socket_protocol_subscribes.h"

namespace Ostwick::Socket {

class MainService;

/// A server at "ws://127.0.0.1:" and a port. Its first client registers it under its key; a client that leaves is
/// not reported. Once started it lives until it is disposed.
class WebSocketServer final : public KeyedSocket {
public:
    /// A key that is none fails the registration, when the first client comes.
    WebSocketServer(std::optional<std::string> key, uint16_t port);

    /// An IoError when the port cannot be taken.
    void Start();
    void Dispose() override;

private:
    /// On the network thread.
    WebSocketEvents SetUp(const Ref<WebSocket>& socket);

    static const Registration registered;

    WebSocketListener _wss;
    /// Of the client that came last.
    Weak<MainService> _service;
    bool _hadClient = false;
};

/// Serves one client of a server.
class MainService final : public Object {
public:
    WebSocketProtocolSubscribes::ConnectionCallback OnOpenConnection;
    WebSocketProtocolSubscribes::DataCallback OnData;
    std::optional<std::string> socketKey;
    Ref<WebSocketServer> server;

    MainService(Ref<WebSocketServer> owner, Ref<WebSocket> socket)
        : server(std::move(owner)), _socket(std::move(socket)) {}

    // On the network thread.
    void OnOpen();
    void OnMessage(std::string frame);

private:
    static const Registration registered;

    Ref<WebSocket> _socket;
    Ref<WebSocketConnection_> _connection;
};

} // namespace Ostwick::Socket
