#pragma once

#include "net/socket/web_socket_connection.h"

namespace Ostwick::Socket {

class KeyedSocket;

/// The subscribers of one socket, who are called in the runner's next turn, and the registry of all sockets.
/// Neither a subscriber nor a key is ever removed.
class WebSocketProtocolSubscribes final : public Object {
public:
    using SocketCallback = Callback<std::string, Ref<KeyedSocket>>;
    using ConnectionCallback = Callback<Ref<WebSocketConnection_>>;
    using DataCallback = Callback<Ref<WebSocketConnection_>, std::string, JsonNode>;

    static void StaticInitialize();
    /// An ArgumentError for a key that is none.
    static void GetOrWaitOnCreateWebSocket(const std::optional<std::string>& socketKey, const SocketCallback& callback);
    /// Registers the socket; an ArgumentError when the key is none or taken.
    static void RunOnCreateWebSocket(const std::optional<std::string>& socketKey, const Ref<KeyedSocket>& socket);

    void OnConnection(const ConnectionCallback& callback) { _onConnection += callback; }
    void OnDisconnect(const ConnectionCallback& callback) { _onDisconnect += callback; }
    /// An ArgumentError for an event that is none.
    void OnData(const std::optional<std::string>& event, const DataCallback& callback);

    void RunOnConnection(const Ref<WebSocketConnection_>& connection);
    /// The connection is absent for a socket that never opened.
    void RunOnDisconnect(const Ref<WebSocketConnection_>& connection);
    void RunOnData(const Ref<WebSocketConnection_>& connection, const std::string& event, const JsonNode& data);
    /// Hands a received frame to the connection's subscribers now, and to the socket's in the next turn.
    void Dispatch(const Ref<WebSocketConnection_>& connection, std::string_view frame);

    /// In opening order, the closed ones too.
    const std::vector<Ref<WebSocketConnection_>>& Connections() const { return _connections; }

    /// For shutdown: subscribers usually hold the socket.
    void ReleaseReferences();

private:
    static const Registration registered;

    ConnectionCallback _onConnection;
    std::vector<Ref<WebSocketConnection_>> _connections;
    ConnectionCallback _onDisconnect;
    Karvo::Net::SubscriberTable<Ref<WebSocketConnection_>, std::string, JsonNode> _onData;
};

/// What a client and a server share.
class KeyedSocket : public Object {
public:
    /// A socket whose key is none is never registered.
    std::optional<std::string> socketKey;

    const Ref<WebSocketProtocolSubscribes>& ProtocolSubscribes() const { return _protocolSubscribes; }
    /// The key stays registered.
    virtual void Dispose() = 0;

protected:
    explicit KeyedSocket(std::optional<std::string> key) : socketKey(std::move(key)) {}

private:
    static const Registration registered;

    Ref<WebSocketProtocolSubscribes> _protocolSubscribes = New<WebSocketProtocolSubscribes>();
};

} // namespace Ostwick::Socket
