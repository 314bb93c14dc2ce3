#pragma once

#include "net/socket/web_socket_protocol_subscribes.h"

namespace Ostwick::Socket {

/// A client socket. It is registered under its key when it is made, and never reconnects by itself.
class WebSocketClient final : public KeyedSocket {
public:
    /// An ArgumentError for a bad address or a key that is taken.
    WebSocketClient(std::optional<std::string> key, std::string_view url);

    /// Holds the calling thread until the attempt has ended.
    void Connect();
    void Dispose() override;

private:
    // On the network thread.
    void OnOpen();
    void OnMessage(std::string frame);
    void OnClose();

    static const Registration registered;

    Ref<WebSocketDialer> _ws;
    /// Of the last opening.
    Ref<WebSocketConnection_> _connection;
};

} // namespace Ostwick::Socket
