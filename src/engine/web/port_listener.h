#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Zendra {

/// The most that a request's body or a WebSocket message may hold.
inline constexpr size_t MaxMessageBytes = 16 << 20;

/// What the servers share. Like all sockets they are driven from the main thread and work on the network thread, which
/// the shutdown ends without waiting for any peer. Handlers run on the network thread, so they should only hand their
/// work over; they, and whatever they hold, are released on the main thread.
class PortListener {
public:
    PortListener(const PortListener&) = delete;
    PortListener& operator=(const PortListener&) = delete;

    bool IsListening() const { return !_acceptor.expired(); }
    /// The port it listens on, also when it was asked for port 0, which takes a free one; 0 while it does not listen.
    uint16_t Port() const { return IsListening() ? _port : 0; }
    /// The port is free when this returns. The peers are let go, after what was already sent to them.
    void Stop();

protected:
    class Acceptor;

    PortListener() = default;
    ~PortListener() { Stop(); }

    std::weak_ptr<Acceptor> _acceptor;
    uint16_t _port = 0;
};

} // namespace Zendra
