/*
 * Answers HTTP requests over plain sockets. One thread accepts connections and starts a thread for
 * each, which reads one request, records it, picks the scripted reply, sends it and closes.
 * `_mutex` guards the scripts and the recorded requests, which the test's thread shares. An
 * eventfd, polled beside each socket, tells all these threads to stop; the destructor raises it
 * and waits for them before it closes the descriptors.
 */
#include "support/loopback_server.h"

#include "engine/core/errors.h"
#include "engine/core/text.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Zendra::Testing {
namespace {

constexpr std::string_view LineEnd = "\r\n";
constexpr std::string_view HeadEnd = "\r\n\r\n";

/// Binds a socket to a free port and tells which; closes the socket when there is none.
uint16_t BindToFreePort(int socket) {
    // The port is left at zero, which asks the system to choose one; `getsockname` then writes the
    // choice back into `address`.
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    if (bind(socket, generic, size) != 0 || getsockname(socket, generic, &size) != 0) {
        close(socket);
        throw IoError("No loopback port is free.");
    }
    return ntohs(address.sin_port);
}

int NewSocket() {
    const int handle = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (handle < 0)
        throw IoError(fmt::format("No socket: {}", std::strerror(errno)));
    return handle;
}

// "GET /a?b=1 HTTP/1.1" gives the method "GET" and the path "/a?b=1"; a line "Content-Length: 5"
// is stored as "content-length" with "5". A repeated header keeps its last value.
LoopbackServer::Request ParseHead(std::string_view head) {
    const auto lines = Text::Split(head, LineEnd);
    const auto words = Text::Split(lines.front(), ' ');
    LoopbackServer::Request request{.method = words.front(), .path = words.size() > 1 ? words[1] : ""};
    for (const std::string& line : lines | std::views::drop(1)) {
        const size_t colon = line.find(':');
        request.headers[Text::ToLower(line.substr(0, colon))] = Text::Trim(line.substr(colon + 1));
    }
    return request;
}

} // namespace

uint16_t UnusedPort() {
    const int probe = NewSocket();
    const uint16_t port = BindToFreePort(probe);
    close(probe);
    return port;
}

LoopbackServer::LoopbackServer()
    : _listener(NewSocket()), _port(BindToFreePort(_listener)), _stopSignal(eventfd(0, EFD_CLOEXEC)) {
    // Connections queue up from here on, so a client may connect as soon as the constructor
    // returns, even if the thread has not reached its first accept.
    listen(_listener, SOMAXCONN);
    // Started last, once all the members that `Run` uses have been built.
    _thread = std::thread(&LoopbackServer::Run, this);
}

LoopbackServer::~LoopbackServer() {
    // Nobody reads the count back, so the signal stays raised and ends every wait, those begun
    // later included.
    eventfd_write(_stopSignal, 1);
    _thread.join();
    close(_stopSignal);
    close(_listener);
}

std::string LoopbackServer::Url(std::string_view path) const {
    return fmt::format("http://127.0.0.1:{}{}", _port, path);
}

void LoopbackServer::Serve(const std::string& path, Reply reply) {
    const std::scoped_lock lock(_mutex);
    _standing[path] = std::move(reply);
}

void LoopbackServer::ServeOnce(const std::string& path, Reply reply) {
    const std::scoped_lock lock(_mutex);
    _queued[path].push_back(std::move(reply));
}

std::vector<LoopbackServer::Request> LoopbackServer::Requests() const {
    const std::scoped_lock lock(_mutex);
    return _requests;
}

void LoopbackServer::Run() {
    // Each jthread joins when this vector is destroyed, so `Run` returns only after the last
    // conversation, and joining `_thread` waits for them all.
    std::vector<std::jthread> conversations;
    while (WaitUntilReady(_listener, POLLIN)) {
        // The peer does not block, so a large `send` takes what fits and returns to the poll,
        // where the stop signal can still end it.
        if (const int peer = accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK); peer >= 0)
            conversations.emplace_back([this, peer] { Converse(peer); });
    }
}

void LoopbackServer::Converse(int socket) {
    if (auto request = Read(socket)) {
        const Reply reply = Answer(std::move(*request));
        Write(socket, reply);
        // Holds the connection until the client closes its side or the server stops.
        if (reply.stall)
            WaitUntilReady(socket, POLLRDHUP);
    }
    close(socket);
}

/// False once the server is to stop.
bool LoopbackServer::WaitUntilReady(int socket, short events) const {
    // Waits without a timeout, and again when a signal interrupts it. The stop signal wins even if
    // the socket is ready too.
    pollfd watched[] = {{_stopSignal, POLLIN}, {socket, events}};
    while (poll(watched, std::size(watched), -1) < 0) {
    }
    return watched[0].revents == 0;
}

// Gives none when the peer closes, receiving fails or the server stops before the request is
// whole; such a request is neither recorded nor answered.
std::optional<LoopbackServer::Request> LoopbackServer::Read(int socket) const {
    std::string bytes;
    const auto receive = [&] {
        char buffer[16 << 10];
        const ssize_t count = WaitUntilReady(socket, POLLIN) ? recv(socket, buffer, sizeof buffer, 0) : 0;
        bytes.append(buffer, std::max<ssize_t>(count, 0));
        return count > 0;
    };

    // The blank line may be split between two receives, so the search covers all the bytes so far.
    while (bytes.find(HeadEnd) == std::string::npos) {
        if (!receive())
            return std::nullopt;
    }
    const size_t headSize = bytes.find(HeadEnd);
    Request request = ParseHead(std::string_view(bytes).substr(0, headSize));
    // What follows the head is the start of the body. If 3 of 5 announced bytes came along with
    // it, the loop below receives until the other 2 are there.
    bytes.erase(0, headSize + HeadEnd.size());

    const auto length = request.headers.find("content-length");
    while (length != request.headers.end() && std::ssize(bytes) < Text::ParseInt64(length->second)) {
        if (!receive())
            return std::nullopt;
    }
    request.body = std::move(bytes);
    return request;
}

void LoopbackServer::Write(int socket, const Reply& reply) const {
    std::string bytes = fmt::format("HTTP/1.1 {} Scripted\r\nConnection: close\r\nContent-Length: {}\r\n", reply.status,
                                    reply.body.size());
    for (const std::string& header : reply.headers)
        bytes.append(header).append(LineEnd);
    // With a body of 10 bytes and `cutAfter` 4, the head says 10 and 4 follow; without `cutAfter`,
    // the whole body goes out.
    bytes.append(LineEnd).append(reply.body, 0, reply.cutAfter.value_or(std::string::npos));

    for (std::string_view rest = bytes; !rest.empty() && WaitUntilReady(socket, POLLOUT);) {
        // If the client has hung up, this flag makes `send` return an error, where SIGPIPE would
        // by default end the whole test process.
        const ssize_t count = send(socket, rest.data(), rest.size(), MSG_NOSIGNAL);
        if (count < 0)
            return;
        rest.remove_prefix(count);
    }
}

LoopbackServer::Reply LoopbackServer::Answer(Request request) {
    const std::scoped_lock lock(_mutex);
    // The path is read from the stored request, since the argument has been moved from. The
    // reference holds because the lock keeps other threads from growing `_requests`.
    const std::string& path = _requests.emplace_back(std::move(request)).path;
    if (auto& queue = _queued[path]; !queue.empty()) {
        Reply reply = std::move(queue.front());
        queue.pop_front();
        return reply;
    }
    const auto standing = _standing.find(path);
    return standing != _standing.end() ? standing->second : Reply{.status = 404};
}

} // namespace Zendra::Testing
