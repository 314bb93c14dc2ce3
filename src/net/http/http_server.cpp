/*
 * Takes requests from the listener and gives them to the subscribers of their path on the main
 * thread. The listener calls `HandOver`, which queues an action in `HttpMainThread`; the next
 * update runs it, and `RunOnData` calls the subscribers. The subscriber table has no lock of its
 * own, so `OnData` belongs on the main thread as well.
 */
#include "net/http/http_server.h"

#include "net/http/http_main_thread.h"

namespace Ostwick::Http {
namespace {

const Registration registered[] = {
    StaticClass("Ostwick.Http.HttpListenerRequestExt").Method("GetBody", &HttpListenerRequestExt::GetBody),
    StaticClass("Ostwick.Http.HttpListenerContextExt")
        .Method("SendResponse", &HttpListenerContextExt::SendResponse)
        .Method("Close", &HttpListenerContextExt::Close),
};

} // namespace

const Registration HttpServer::registered = Class<HttpServer>("Ostwick.Http.HttpServer")
                                                .State("_subscribes", &HttpServer::_subscribes)
                                                .Method(
                                                    "Create", +[](uint16_t port) { return New<HttpServer>(port); })
                                                .Method("Start", &HttpServer::Start)
                                                .Method("Dispose", &HttpServer::Dispose)
                                                .Method("OnData", &HttpServer::OnData)
                                                .Method("RunOnData", &HttpServer::RunOnData);

HttpServer::HttpServer(uint16_t port) : _listener(port) {
    Log::Info("prefix = " + fmt::format("http://*:{}/", port));
}

void HttpServer::Start() {
    _listener.Start({this, &HttpServer::HandOver});
}

void HttpServer::Dispose() {
    _listener.Stop();
}

void HttpServer::OnData(const std::optional<std::string>& path, const Callback<Ref<HttpListenerContext>>& callback) {
    if (!path)
        throw ArgumentError("The argument \"path\" must not be null.");
    _subscribes.Add(*path, callback);
}

void HttpServer::RunOnData(std::string_view url, const Ref<HttpListenerContext>& context) {
    // A path without subscribers gets an empty answer at once, so that the client is not left
    // waiting.
    if (const std::string path = UrlPath(url); _subscribes.Has(path))
        _subscribes[path](context);
    else
        HttpListenerContextExt::Close(context);
}

void HttpServer::HandOver(const Ref<HttpListenerContext>& context) {
    // Holds the context by value, which keeps the request until the update that runs this.
    const auto dispatch = [this, context] {
        // Checked when the action runs and not when it is queued: a request that was still waiting
        // when the server stopped reaches no subscriber.
        if (_listener.IsListening())
            RunOnData(context->Request().url, context);
    };
    HttpMainThread::OnUpdateOneTime() += {this, dispatch};
    Log::Info("ПРишел запрос )) uri = " + UrlPath(context->Request().url));
}

std::string HttpListenerRequestExt::GetBody(const HttpListenerRequest& request) {
    return request.BodyText();
}

void HttpListenerContextExt::SendResponse(const Ref<HttpListenerContext>& context, const Value& data) {
    // Throws before anything is sent, so the request stays open and can still be answered.
    if (data.IsNone())
        ThrowNullReference();
    context->Respond(data.ToString());
}

void HttpListenerContextExt::Close(const Ref<HttpListenerContext>& context) {
    // Makes a call after `SendResponse` do nothing, so a request is not answered a second time.
    if (!context->IsAnswered())
        context->Respond({});
}

} // namespace Ostwick::Http
