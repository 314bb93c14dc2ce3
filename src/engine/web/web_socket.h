#pragma once

#include "engine/core/callback.h"
#include "engine/web/port_listener.h"

#include <string>

namespace Zendra {

class WebSocketSession;

/// Raised on the network thread and released on the main thread. `onClose` is always the last, also of an attempt that
/// never opened; only the shutdown ends a connection without it. A failure is logged before `onError` hears of it.
struct WebSocketEvents {
    Callback<> onOpen;
    Callback<std::string> onMessage;
    Callback<std::string> onError;
    Callback<> onClose;
};

/// One end of a WebSocket connection. Letting go of it does not close the connection.
class WebSocket : public Object {
public:
    explicit WebSocket(std::weak_ptr<WebSocketSession> session = {}) : _session(std::move(session)) {}

    bool IsOpen() const;
    /// Queues one text frame; an InvalidOperationError unless it is open.
    void Send(std::string text);
    /// Says goodbye after the queued frames, without waiting for that. Does nothing unless it is open.
    void Close();

protected:
    std::weak_ptr<WebSocketSession> _session;
};

/// The end that connects. It may connect again once it has closed.
class WebSocketDialer final : public WebSocket {
public:
    /// An ArgumentError unless the address is "ws://host[:port][/path]".
    explicit WebSocketDialer(std::string_view url);

    /// Returns when the attempt has ended, with `onOpen`, or `onError` and `onClose`, raised. Does nothing while open.
    void Connect(WebSocketEvents events);

private:
    std::string _authority;
    std::string _host;
    std::string _port;
    std::string _target;
};

/// Takes WebSocket clients at the path "/" of one port of the loopback address.
class WebSocketListener final : public PortListener {
public:
    /// Runs for each client before it opens, and says where its events go.
    using SetUp = Delegate<WebSocketEvents(Ref<WebSocket>)>;

    explicit WebSocketListener(uint16_t port) : _askedPort(port) {}

    /// An IoError when the port cannot be taken. Does nothing while it listens.
    void Start(SetUp setUp);

private:
    uint16_t _askedPort;
};

} // namespace Zendra
