// All that stands on Asio and Beast is in this one file, because every file that includes them takes long to compile.

#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"
#include "engine/core/text.h"
#include "engine/web/http_listener.h"
#include "engine/web/web_socket.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <fmt/format.h>

#include <cerrno>
#include <deque>
#include <future>
#include <thread>

#include <fcntl.h>

namespace Zendra {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using asio::use_awaitable;
using boost::system::error_code;
using boost::system::system_error;
using Tcp = asio::ip::tcp;
using Job = asio::awaitable<void>;
using namespace std::chrono_literals;

/// For a peer to send a request, or to take an answer.
constexpr auto TransferTimeLimit = 60s;
constexpr auto ConnectTimeLimit = 10s;
/// For a peer to take the last frames and answer the goodbye.
constexpr auto CloseTimeLimit = 2s;
/// For the shutdown to send what can be sent without waiting.
constexpr auto FlushTimeLimit = 100ms;
/// After a failed accept, which usually means that the process is out of files.
constexpr auto AcceptRetryDelay = 100ms;
/// Reading on after a refusal, so that closing does not reset the connection before the peer has seen it.
constexpr auto LingerTimeLimit = 2s;
constexpr size_t LingerChunkBytes = 64 << 10;
constexpr unsigned Http11 = 11;

// Runs all socket work on one thread, so that connections and sessions need no locks for what they
// touch only there. The order of the members matters: the thread runs the context as soon as it is
// built, so the context and the work guard must exist by then. The guard keeps run from returning
// while nothing is pending.
class NetworkThread {
public:
    ~NetworkThread() {
        context.stop();
        _thread.join();
        // A stopped context runs nothing until it is restarted. The calling thread then runs what
        // is ready by itself, such as answers posted just before; poll_one does not wait, and the
        // loop ends when it finds nothing or after 100 milliseconds.
        context.restart();
        const auto deadline = std::chrono::steady_clock::now() + FlushTimeLimit;
        while (std::chrono::steady_clock::now() < deadline && context.poll_one() > 0) {
        }
    }

    asio::io_context context;

private:
    asio::executor_work_guard<asio::io_context::executor_type> _work{context.get_executor()};
    std::thread _thread{[this] {
        while (!Log::Guard(nullptr, [this] { context.run(); })) {
        }
    }};
};

PerBoot<std::unique_ptr<NetworkThread>> network;

const ShutdownHook stopNetwork([] { network->reset(); });

// Builds the thread on first use, and again after the shutdown hook has released it. The test and
// the creation are not guarded, so call it from the main thread.
asio::io_context& Network() {
    if (!*network)
        *network = std::make_unique<NetworkThread>();
    return (*network)->context;
}

void Spawn(const asio::any_io_executor& executor, Job job) {
    asio::co_spawn(executor, std::move(job), [](const std::exception_ptr& error) {
        if (error)
            Log::Exception(error);
    });
}

/// Shares handlers with the network thread. They hold game objects, which must not be destroyed there.
template <class T>
std::shared_ptr<const T> ReleasedOnMainThread(T handlers) {
    // The deleter runs on whichever thread drops the last reference. It moves the handlers into a
    // job that does nothing, and they die with that job.
    return {new T(std::move(handlers)),
            [](const T* last) { MainThread::Post([last = std::unique_ptr<const T>(last)] {}); }};
}

/// Or a program that we start would keep the port taken and the connection open.
void KeepFromChildProcesses(int descriptor) {
    if (fcntl(descriptor, F_SETFD, FD_CLOEXEC) == -1)
        Log::Warning(fmt::format("A socket stays open in the programs that we start: {}.",
                                 std::system_category().message(errno)));
}

void Prepare(Tcp::socket& socket) {
    KeepFromChildProcesses(socket.native_handle());
    error_code ignored;
    // NOLINTNEXTLINE(bugprone-unused-return-value): without it the socket only answers later
    socket.set_option(Tcp::no_delay(true), ignored);
}

/// The connection ended between two messages or by our own doing, which is nobody's fault.
bool IsOrdinaryEnd(const error_code& error) {
    return error == websocket::error::closed || error == http::error::end_of_stream || error == asio::error::eof ||
           error == asio::error::connection_reset || error == asio::error::broken_pipe ||
           error == asio::error::not_connected || error == asio::error::operation_aborted ||
           error == asio::error::bad_descriptor;
}

} // namespace

/// A connection that a listener can end. It lives as long as work for it is pending on the network thread.
class ListenerPeer {
public:
    virtual ~ListenerPeer() = default;
    virtual void Dismiss() = 0;
};

// Accepts connections on one port and remembers its peers weakly. The coroutine in Run keeps it
// alive; when that ends the acceptor goes, and the weak reference in PortListener then reads as
// not listening.
class PortListener::Acceptor {
public:
    /// The one that it took; set before the network thread sees it.
    uint16_t port = 0;

    using Admit = std::function<std::shared_ptr<ListenerPeer>(Tcp::socket)>;

    static std::shared_ptr<Acceptor> Start(const Tcp::endpoint& endpoint, Admit admit) {
        auto acceptor = std::make_shared<Acceptor>();
        try {
            acceptor->Listen(endpoint);
        } catch (const system_error& error) {
            throw IoError(fmt::format("Port {} cannot be taken: {}.", endpoint.port(), error.code().message()));
        }
        Spawn(acceptor->_socket.get_executor(), Run(acceptor, std::move(admit)));
        return acceptor;
    }

    /// Waits for the network thread, which itself never waits for a peer.
    static void Stop(std::shared_ptr<Acceptor> acceptor) {
        std::promise<void> stopped;
        const std::future<void> wait = stopped.get_future();
        // Copied first, because the capture below leaves the pointer empty. The caller must not be
        // on the network thread: the posted job could not run while that thread waits for it.
        const auto executor = acceptor->_socket.get_executor();
        asio::post(executor, [acceptor = std::move(acceptor), stopped = std::move(stopped)]() mutable {
            acceptor->Close();
            stopped.set_value();
        });
        wait.wait();
    }

private:
    void Listen(Tcp::endpoint endpoint) {
        error_code noIpv6;
        // The error that open returns is true on failure, hence the negation. A socket that is not
        // limited to IPv6 takes IPv4 peers as well. Without IPv6 on the system, the any address of
        // IPv4 takes its place and the port is kept.
        if (endpoint.address().is_v6() && !_socket.open(Tcp::v6(), noIpv6)) {
            _socket.set_option(asio::ip::v6_only(false));
        } else {
            if (noIpv6)
                endpoint.address(asio::ip::address_v4::any());
            _socket.open(Tcp::v4());
        }
        KeepFromChildProcesses(_socket.native_handle());
        // Has to come before bind. Without it the port can stay refused for a while after a
        // listener has stopped, because old connections linger in the system.
        _socket.set_option(Tcp::acceptor::reuse_address(true));
        _socket.bind(endpoint);
        _socket.listen();
        port = _socket.local_endpoint().port();
    }

    void Close() {
        error_code ignored;
        // NOLINTNEXTLINE(bugprone-unused-return-value): it closes whatever it reports
        _socket.close(ignored);
        for (const auto& listed : _peers) {
            if (const auto peer = listed.lock())
                peer->Dismiss();
        }
    }

    static Job Run(std::shared_ptr<Acceptor> self, Admit admit) {
        while (self->_socket.is_open()) {
            error_code error;
            Tcp::socket socket = co_await self->_socket.async_accept(asio::redirect_error(use_awaitable, error));
            // Stands before the test of the error: an accept that was ended by Close must leave
            // the loop, not pause and try again.
            if (!self->_socket.is_open())
                break;
            if (error) {
                asio::steady_timer pause(self->_socket.get_executor(), AcceptRetryDelay);
                co_await pause.async_wait(use_awaitable);
                continue;
            }
            Prepare(socket);
            std::erase_if(self->_peers, [](const auto& peer) { return peer.expired(); });
            self->_peers.push_back(admit(std::move(socket)));
        }
    }

    Tcp::acceptor _socket{Network()};
    std::vector<std::weak_ptr<ListenerPeer>> _peers;
};

void PortListener::Stop() {
    if (auto acceptor = std::exchange(_acceptor, {}).lock())
        Acceptor::Stop(std::move(acceptor));
}

// Serves one connection, request after request. ServeRequest gives each to the handler and then
// waits on a timer until Answer, Drop or Dismiss cancels it; what it finds in _response decides
// whether there is something to write. Answer and Drop only post, so the fields are touched on the
// network's context alone.
class HttpConnection final : public ListenerPeer {
public:
    using SharedHandler = std::shared_ptr<const HttpListener::Handler>;

    explicit HttpConnection(Tcp::socket socket) : _stream(std::move(socket)) {}

    static Job Serve(std::shared_ptr<HttpConnection> self, SharedHandler onRequest) {
        error_code failure;
        try {
            while (!self->_dismissed && co_await self->ServeRequest(self, onRequest)) {
            }
        } catch (const system_error& error) {
            failure = error.code();
        }
        // A catch block cannot await, so the error is carried out of it. After a timeout the
        // stream is closed already, and there is nobody left to answer.
        if (failure && !IsOrdinaryEnd(failure) && failure != beast::error::timeout)
            co_await self->Refuse(failure);
    }

    /// From the main thread.
    static void Answer(const std::shared_ptr<HttpConnection>& self, std::string body, int status) {
        asio::post(self->_executor, [self, body = std::move(body), status]() mutable {
            // The response must be there before the timer is cancelled, because a wake without one
            // means that the connection ends.
            self->_response.emplace().result(static_cast<unsigned>(status));
            self->_response->body() = std::move(body);
            self->_answered.cancel();
        });
    }

    /// From the main thread.
    static void Drop(const std::shared_ptr<HttpConnection>& self, std::chrono::milliseconds after) {
        asio::post(self->_executor, [self, after] {
            // The handler holds the timer, which would otherwise be destroyed with this job and so
            // be cancelled at once.
            auto timer = std::make_shared<asio::steady_timer>(self->_executor, after);
            timer->async_wait([self, timer](error_code) {
                self->_stream.close();
                self->_answered.cancel();
            });
        });
    }

    void Dismiss() override {
        _dismissed = true;
        // A response that is set is being written or about to be, and may finish; Serve stops
        // after it because of _dismissed. Otherwise closing ends a pending read, and cancelling
        // ends a wait for the answer.
        if (!_response) {
            _stream.close();
            _answered.cancel();
        }
    }

private:
    /// Tells whether the connection is good for another request.
    asio::awaitable<bool> ServeRequest(std::weak_ptr<HttpConnection> self, SharedHandler onRequest) {
        // New for each request, while _buffer stays: it may already hold the beginning of the next
        // request.
        http::request_parser<http::string_body> parser;
        parser.body_limit(MaxMessageBytes);
        // Counts from here to the last byte of the body. A kept connection that stays silent for
        // 60 seconds runs into it too, which Serve does not log.
        _stream.expires_after(TransferTimeLimit);
        co_await http::async_read_header(_stream, _buffer, parser, use_awaitable);
        auto& request = parser.get();
        // Such a client holds its body back until it is told to go on. That is why the header is
        // read by itself: reading everything at once would leave both sides waiting.
        if (beast::iequals(request[http::field::expect], "100-continue")) {
            constexpr std::string_view goOn = "HTTP/1.1 100 Continue\r\n\r\n";
            co_await asio::async_write(_stream, asio::buffer(goOn), use_awaitable);
        }
        co_await http::async_read(_stream, _buffer, parser, use_awaitable);
        if (_dismissed)
            co_return false;

        (*onRequest)(
            New<HttpListenerContext>(HttpListenerRequest{request.method_string(), request.target(),
                                                         request[http::field::content_type], std::move(request.body())},
                                     std::move(self)));
        error_code cancelled;
        // No cancel can come too early: Answer and Drop are posted to the thread that runs this,
        // and it does not leave the coroutine between the handler's call and the wait.
        co_await _answered.async_wait(asio::redirect_error(use_awaitable, cancelled));
        if (!_response)
            co_return false;

        const bool keepAlive = request.keep_alive();
        co_await Write(request.version(), keepAlive, request.method() != http::verb::head);
        co_return keepAlive;
    }

    // NOLINTBEGIN(bugprone-unchecked-optional-access): the answer, or Refuse, sets the response before the write
    Job Write(unsigned version, bool keepAlive, bool withBody) {
        _response->version(version);
        _response->keep_alive(keepAlive);
        // Set before the body is cleared, so that the answer to a HEAD request states the length
        // of the body it leaves out: 5 for a body of hello, with nothing after the header.
        _response->content_length(_response->body().size());
        if (!withBody)
            _response->body().clear();
        _stream.expires_after(TransferTimeLimit);
        co_await http::async_write(_stream, *_response, use_awaitable);
        // Dismiss takes a response that is present for one on its way, so it must not outlast the
        // write.
        _response.reset();
    }
    // NOLINTEND(bugprone-unchecked-optional-access)

    Job Refuse(error_code reason) {
        Log::Error(fmt::format("An HTTP request was refused: {}.", reason.message()));
        _response.emplace().result(reason == http::error::body_limit ? http::status::payload_too_large
                                                                     : http::status::bad_request);
        try {
            co_await Write(Http11, false, true);
            // Tells the peer that nothing more comes while its own data is still taken in. The
            // loop ends by an exception, when the peer closes or the limit is reached. The bytes
            // are not committed to the buffer, so each read uses the same room again.
            _stream.socket().shutdown(Tcp::socket::shutdown_send);
            _stream.expires_after(LingerTimeLimit);
            _buffer.clear();
            while (true)
                co_await _stream.async_read_some(_buffer.prepare(LingerChunkBytes), use_awaitable);
        } catch (const system_error&) { // NOLINT(bugprone-empty-catch): the peer has gone, or its time is up.
        }
    }

    beast::tcp_stream _stream;
    const asio::any_io_executor _executor = _stream.get_executor();
    beast::flat_buffer _buffer;
    /// Never expires: cancelling it ends the wait for the answer.
    asio::steady_timer _answered{_executor, asio::steady_timer::time_point::max()};
    /// From the answer until it is written.
    std::optional<http::response<http::string_body>> _response;
    bool _dismissed = false;
};

void HttpListenerContext::Respond(std::string body, int status) {
    if (std::exchange(_answered, true))
        throw InvalidOperationError("The request is answered already.");
    if (const auto connection = _connection.lock())
        HttpConnection::Answer(connection, std::move(body), status);
}

void HttpListenerContext::Drop(std::chrono::milliseconds after) {
    if (std::exchange(_answered, true))
        throw InvalidOperationError("The request is answered already.");
    if (const auto connection = _connection.lock())
        HttpConnection::Drop(connection, after);
}

void HttpListener::Start(Handler onRequest) {
    if (IsListening())
        return;
    const auto admit = [handler = ReleasedOnMainThread(std::move(onRequest))](Tcp::socket socket) {
        const auto executor = socket.get_executor();
        auto connection = std::make_shared<HttpConnection>(std::move(socket));
        Spawn(executor, HttpConnection::Serve(connection, handler));
        return connection;
    };
    const Tcp::endpoint endpoint = _loopbackOnly ? Tcp::endpoint(asio::ip::address_v4::loopback(), _askedPort)
                                                 : Tcp::endpoint(Tcp::v6(), _askedPort);
    const auto acceptor = Acceptor::Start(endpoint, admit);
    _port = acceptor->port;
    _acceptor = acceptor;
}

// A WebSocket connection, dialled or accepted. Receive reads until an error ends the connection
// and then calls End, which tells the events; at most one Write at a time empties the outbox. Once
// it is built, the main thread uses only the two atomics and otherwise posts, so the remaining
// fields belong to the network's context.
class WebSocketSession final : public ListenerPeer, public std::enable_shared_from_this<WebSocketSession> {
public:
    using Pointer = std::shared_ptr<WebSocketSession>;

    struct Destination {
        std::string authority;
        std::string target;
        Tcp::resolver::results_type endpoints;
        /// Why there are no endpoints.
        error_code error;
    };

    explicit WebSocketSession(Tcp::socket socket) : _stream(std::move(socket)) {
        _stream.read_message_max(MaxMessageBytes);
        _stream.auto_fragment(false);
    }

    static Job Dial(Pointer self, Destination destination, std::shared_ptr<const WebSocketEvents> events,
                    std::promise<void> attempt) {
        self->_events = std::move(events);
        try {
            if (destination.error)
                throw system_error(destination.error);
            self->Link().expires_after(ConnectTimeLimit);
            co_await self->Link().async_connect(destination.endpoints, use_awaitable);
            Prepare(self->Link().socket());
            co_await self->_stream.async_handshake(destination.authority, destination.target, use_awaitable);
            self->Open();
        } catch (const system_error& error) {
            self->End(fmt::format("No WebSocket connection to {}: {}.", destination.authority, error.code().message()));
        }
        // Connect blocks on this, so it is set after success and failure alike. By then onOpen, or
        // onError and onClose, have run.
        attempt.set_value();
        if (!self->_ended)
            co_await self->Receive();
    }

    static Job Accept(Pointer self, std::shared_ptr<const WebSocketListener::SetUp> setUp) {
        try {
            self->Link().expires_after(ConnectTimeLimit);
            beast::flat_buffer buffer;
            http::request_parser<http::string_body> parser;
            co_await http::async_read(self->Link(), buffer, parser, use_awaitable);
            if (UrlPath(parser.get().target()) != "/") {
                constexpr std::string_view notFound = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
                co_await asio::async_write(self->Link(), asio::buffer(notFound), use_awaitable);
                co_return;
            }
            co_await self->_stream.async_accept(parser.get(), use_awaitable);
        } catch (const system_error& error) {
            if (!IsOrdinaryEnd(error.code()))
                Log::Error(fmt::format("A WebSocket client was refused: {}.", error.code().message()));
            co_return;
        }
        if (self->_closing)
            co_return;
        self->_events = ReleasedOnMainThread((*setUp)(New<WebSocket>(self)));
        self->Open();
        co_await self->Receive();
    }

    // These four are for the main thread.
    bool IsOpen() const { return _open; }
    void WaitForEnd() const { _endReported.wait(false); }

    void Send(std::string text) {
        // The outbox belongs to the network's context. Jobs run in the order of posting, so
        // messages keep the order in which they were sent, and the captured pointer keeps the
        // session alive until then.
        asio::post(_executor, [self = shared_from_this(), text = std::move(text)]() mutable {
            self->_outbox.push_back(std::move(text));
            self->StartWriting();
        });
    }

    void Close() {
        // Turns _open off at once, so that WebSocket::Send refuses from here on although the
        // goodbye is still to come. Repeated calls post nothing.
        if (_open.exchange(false))
            asio::post(_executor, [self = shared_from_this()] { self->Dismiss(); });
    }

    void Dismiss() override {
        _open = false;
        if (std::exchange(_closing, true) || _ended)
            return;
        // Without events the handshake is not done and no goodbye can be said. Closing the link
        // makes the pending step in Accept fail.
        if (!_events) {
            Link().close();
            return;
        }
        _closeLimit.expires_after(CloseTimeLimit);
        _closeLimit.async_wait([self = shared_from_this()](error_code) { self->Link().close(); });
        // Called even when nothing is queued, because Write says the goodbye once the outbox is
        // empty. A Write that is already running does it instead.
        StartWriting();
    }

private:
    beast::tcp_stream& Link() { return _stream.next_layer(); }

    void Open() {
        // Otherwise the limit set for connecting would end the open connection after 10 seconds.
        Link().expires_never();
        // Bounds the goodbye that the library itself says to a peer who broke the protocol.
        _stream.set_option(websocket::stream_base::timeout{CloseTimeLimit, websocket::stream_base::none(), false});
        _open = true;
        Log::Guard(nullptr, _events->onOpen);
    }

    /// `failure` is empty for an ordinary end.
    void End(const std::string& failure) {
        _open = false;
        _ended = true;
        _closeLimit.cancel();
        Link().close();
        if (!failure.empty()) {
            Log::Error(failure);
            Log::Guard(nullptr, [&] { _events->onError(failure); });
        }
        Log::Guard(nullptr, _events->onClose);
        // Last of all, because Connect waits for it before it dials again: the events of one
        // connection are over before those of the next begin.
        _endReported = true;
        _endReported.notify_all();
    }

    Job Receive() {
        error_code error;
        while (!error) {
            beast::flat_buffer message;
            co_await _stream.async_read(message, asio::redirect_error(use_awaitable, error));
            if (!error)
                Log::Guard(nullptr, [&] { _events->onMessage(beast::buffers_to_string(message.data())); });
        }
        // The loop ends only by an error, even after an orderly goodbye. Once we are closing,
        // whatever error it was counts as an ordinary end.
        End(_closing || IsOrdinaryEnd(error) ? "" : fmt::format("A WebSocket connection failed: {}.", error.message()));
    }

    void StartWriting() {
        // A stream takes one write at a time, so a message that is queued while a Write runs is
        // left for its loop to find.
        if (!_ended && !std::exchange(_writing, true))
            Spawn(_executor, Write(shared_from_this()));
    }

    /// A failure stops it for good; the reading side meets that too, and reports it.
    static Job Write(Pointer self) {
        error_code error;
        // A message is removed only after it was written, because the write reads from its memory.
        // Send may add behind it meanwhile: a deque does not move its elements when it grows at
        // the end.
        for (; !self->_outbox.empty(); self->_outbox.pop_front()) {
            co_await self->_stream.async_write(asio::buffer(self->_outbox.front()),
                                               asio::redirect_error(use_awaitable, error));
            if (error)
                co_return;
        }
        // After the goodbye _writing stays set, so that nothing follows it. Otherwise it is
        // cleared without an await since the outbox was found empty, so no message can slip in
        // between.
        if (self->_closing)
            co_await self->_stream.async_close(websocket::close_code::normal,
                                               asio::redirect_error(use_awaitable, error));
        else
            self->_writing = false;
    }

    websocket::stream<beast::tcp_stream, false> _stream;
    const asio::any_io_executor _executor = _stream.get_executor();
    asio::steady_timer _closeLimit{_executor};
    /// Of a listener's client: absent until its handshake is done.
    std::shared_ptr<const WebSocketEvents> _events;
    std::deque<std::string> _outbox;
    std::atomic<bool> _open = false;
    std::atomic<bool> _endReported = false;
    bool _writing = false;
    bool _closing = false;
    bool _ended = false;
};

bool WebSocket::IsOpen() const {
    const auto session = _session.lock();
    return session && session->IsOpen();
}

void WebSocket::Send(std::string text) {
    const auto session = _session.lock();
    if (!session || !session->IsOpen())
        throw InvalidOperationError("The WebSocket connection is not open.");
    session->Send(std::move(text));
}

void WebSocket::Close() {
    if (const auto session = _session.lock())
        session->Close();
}

WebSocketDialer::WebSocketDialer(std::string_view url) {
    constexpr std::string_view scheme = "ws://";
    const std::string_view rest = url.starts_with(scheme) ? url.substr(scheme.size()) : "";
    _authority = rest.substr(0, rest.find_first_of("/?"));
    _target = rest.substr(_authority.size());
    // An address that goes on with host:8080?a=1 has the authority host:8080 and the target ?a=1,
    // which becomes /?a=1.
    if (!_target.starts_with('/'))
        _target.insert(0, "/");

    // An authority that ends in a bracket is an IPv6 address without a port, whose colons must not
    // be taken for the port's. Otherwise the last colon divides.
    const size_t colon = _authority.ends_with(']') ? std::string::npos : _authority.rfind(':');
    _host = _authority.substr(0, colon);
    _port = colon == std::string::npos ? "80" : _authority.substr(colon + 1);
    if (_host.starts_with('[') && _host.ends_with(']'))
        _host = _host.substr(1, _host.size() - 2);

    const bool breaksLines = std::ranges::any_of(url, [](unsigned char character) { return character <= ' '; });
    // A port that is not a number becomes -1, which is out of range just as 65536 is.
    if (breaksLines || _host.empty() || !std::in_range<uint16_t>(Text::TryParseInt32(_port).value_or(-1)))
        throw ArgumentError(fmt::format("\"{}\" is not a WebSocket address.", url));
}

void WebSocketDialer::Connect(WebSocketEvents events) {
    if (IsOpen())
        return;
    // The last connection may still be saying goodbye, and its events come first.
    if (const auto last = _session.lock())
        last->WaitForEnd();

    WebSocketSession::Destination destination{_authority, _target};
    // Runs on the calling thread, because a lookup blocks and would hold up all connections on the
    // network thread. A failure is stored and reported by Dial.
    destination.endpoints =
        Tcp::resolver(Network()).resolve(_host, _port, Tcp::resolver::numeric_service, destination.error);

    auto session = std::make_shared<WebSocketSession>(Tcp::socket(Network()));
    _session = session;
    std::promise<void> attempt;
    const std::future<void> ended = attempt.get_future();
    Spawn(Network().get_executor(),
          WebSocketSession::Dial(std::move(session), std::move(destination), ReleasedOnMainThread(std::move(events)),
                                 std::move(attempt)));
    // Returns when Dial has succeeded or failed. A failure to connect is not thrown but told
    // through the events.
    ended.wait();
}

void WebSocketListener::Start(SetUp setUp) {
    if (IsListening())
        return;
    const auto admit = [setUp = ReleasedOnMainThread(std::move(setUp))](Tcp::socket socket) {
        const auto executor = socket.get_executor();
        auto session = std::make_shared<WebSocketSession>(std::move(socket));
        Spawn(executor, WebSocketSession::Accept(session, setUp));
        return session;
    };
    const auto acceptor = Acceptor::Start({asio::ip::address_v4::loopback(), _askedPort}, admit);
    _port = acceptor->port;
    _acceptor = acceptor;
}

} // namespace Zendra
