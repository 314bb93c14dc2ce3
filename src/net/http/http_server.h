#pragma once

#include "engine/web/http_listener.h"
#include "net/common/subscriber_table.h"

namespace Ostwick::Http {

/// Hands each request, on the main thread, to the subscribers of its path, one of whom must answer it.
/// Once started it lives until it is disposed.
class HttpServer final : public Object {
public:
    explicit HttpServer(uint16_t port);

    /// An IoError when the port cannot be taken.
    void Start();
    void Dispose();

    /// An ArgumentError for a path that is none.
    void OnData(const std::optional<std::string>& path, const Callback<Ref<HttpListenerContext>>& callback);
    /// A path without subscribers gets an empty answer.
    void RunOnData(std::string_view url, const Ref<HttpListenerContext>& context);

private:
    /// On the network thread.
    void HandOver(const Ref<HttpListenerContext>& context);

    static const Registration registered;

    HttpListener _listener;
    Karvo::Net::SubscriberTable<Ref<HttpListenerContext>> _subscribes;
};

namespace HttpListenerRequestExt {

std::string GetBody(const HttpListenerRequest& request);

} // namespace HttpListenerRequestExt

namespace HttpListenerContextExt {

/// Answers with the text form of `data`.
void SendResponse(const Ref<HttpListenerContext>& context, const Value& data);
/// Answers without a body, unless it is answered already.
void Close(const Ref<HttpListenerContext>& context);

} // namespace HttpListenerContextExt
} // namespace Ostwick::Http
