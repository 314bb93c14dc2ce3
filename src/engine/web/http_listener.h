#pragma once

#include "engine/core/callback.h"
#include "engine/web/port_listener.h"

#include <chrono>
#include <string>

namespace Zendra {

class HttpConnection;

struct HttpListenerRequest {
    std::string method;
    /// As it was asked for: still escaped, with its query.
    std::string url;
    std::string contentType;
    std::string body;

    /// The body as UTF-8, read in the character set that the content type names, if that is a known one.
    std::string BodyText() const;
};

/// The absolute path of a URL, or of a request's target: still escaped, without the query.
std::string UrlPath(std::string_view url);

/// A request, and the way back to its sender, who waits until it is answered or the listener stops.
class HttpListenerContext final : public Object {
public:
    static constexpr int Ok = 200;
    static constexpr int BadRequest = 400;

    HttpListenerContext(HttpListenerRequest request, std::weak_ptr<HttpConnection> connection)
        : _request(std::move(request)), _connection(std::move(connection)) {}

    const HttpListenerRequest& Request() const { return _request; }
    bool IsAnswered() const { return _answered; }
    /// An InvalidOperationError when it is answered already. An answer to a sender who has left is dropped.
    void Respond(std::string body, int status = Ok);
    /// Closes the connection without an answer once `after` has passed; the request counts as answered.
    void Drop(std::chrono::milliseconds after = {});

private:
    HttpListenerRequest _request;
    std::weak_ptr<HttpConnection> _connection;
    bool _answered = false;
};

/// Takes HTTP requests on one port of every network interface, or of the loopback address alone. It logs and refuses
/// malformed and oversized ones.
class HttpListener final : public PortListener {
public:
    using Handler = Callback<Ref<HttpListenerContext>>;

    explicit HttpListener(uint16_t port, bool loopbackOnly = false) : _askedPort(port), _loopbackOnly(loopbackOnly) {}

    /// An IoError when the port cannot be taken. Does nothing while it listens.
    void Start(Handler onRequest);

private:
    uint16_t _askedPort;
    bool _loopbackOnly;
};

} // namespace Zendra
