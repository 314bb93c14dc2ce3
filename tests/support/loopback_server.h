#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Zendra::Testing {

/// A port of the loopback address that nothing listens on just now.
uint16_t UnusedPort();

/// An HTTP server on the loopback address, on threads of its own, that answers as the test scripts it.
class LoopbackServer {
public:
    struct Reply { // NOLINT(clang-analyzer-optin.performance.Padding): in the order that tests name them
        std::string body;
        int status = 200;
        /// Whole lines, such as "Location: /next".
        std::vector<std::string> headers;
        /// Announces the whole body, but sends only this many bytes of it.
        std::optional<size_t> cutAfter;
        /// Leaves the connection open afterwards: with `cutAfter`, a server that has gone silent.
        bool stall = false;
    };

    struct Request {
        std::string method;
        /// With its query.
        std::string path;
        /// By their names in lower case.
        std::map<std::string, std::string> headers;
        std::string body;
    };

    LoopbackServer();
    ~LoopbackServer();

    uint16_t Port() const { return _port; }
    /// `path` begins with a slash.
    std::string Url(std::string_view path = {}) const;

    /// The answer to every request for the path from now on. A path without one gets status 404.
    void Serve(const std::string& path, Reply reply);
    /// An answer to one request; these go in order, and before that of `Serve`.
    void ServeOnce(const std::string& path, Reply reply);

    /// All so far, in order of arrival.
    std::vector<Request> Requests() const;

private:
    void Run();
    void Converse(int socket);
    bool WaitUntilReady(int socket, short events) const;
    std::optional<Request> Read(int socket) const;
    void Write(int socket, const Reply& reply) const;
    Reply Answer(Request request);

    int _listener;
    uint16_t _port;
    int _stopSignal;
    mutable std::mutex _mutex;
    std::map<std::string, Reply> _standing;
    std::map<std::string, std::deque<Reply>> _queued;
    std::vector<Request> _requests;
    std::thread _thread;
};

} // namespace Zendra::Testing
