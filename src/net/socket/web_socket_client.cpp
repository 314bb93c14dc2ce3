/*
 * Runs a client socket and hands its events to the protocol's subscribers on the main thread.
 * Connect gives the dialer the handlers; OnOpen, OnMessage and OnClose then post their work
 * through WebSocketMainThread. The connection object is made and read only in that posted work, so
 * it needs no lock.
 */
#include "net/socket/web_socket_client.h"

#include "net/socket/web_socket_main_thread.h"

namespace Ostwick::Socket {
namespace {

// An error changes no state of the client; it is written to the log and nobody is told.
void LogError(const std::string& error) {
    Log::Info(fmt::format("MyCheck_: _ws.OnError e = {0}", error));
}

Ref<WebSocketClient> Create(std::optional<std::string> key, std::string_view url) {
    return New<WebSocketClient>(std::move(key), url);
}

} // namespace

const Registration WebSocketClient::registered = Class<WebSocketClient>("Ostwick.Socket.WebSocketClient")
                                                     .State("_connection", &WebSocketClient::_connection)
                                                     .Method("Create", &Create)
                                                     .Method("Connect", &WebSocketClient::Connect);

WebSocketClient::WebSocketClient(std::optional<std::string> key, std::string_view url)
    : KeyedSocket(std::move(key)), _ws(New<WebSocketDialer>(url)) {
    WebSocketProtocolSubscribes::RunOnCreateWebSocket(socketKey, this);
}

void WebSocketClient::Connect() {
    _ws->Connect({.onOpen = {this, &WebSocketClient::OnOpen},
                  .onMessage = {this, &WebSocketClient::OnMessage},
                  .onError = &LogError,
                  .onClose = {this, &WebSocketClient::OnClose}});
    Log::Info("MyCheck_: Connecte");
}

void WebSocketClient::Dispose() {
    _ws->Close();
}

void WebSocketClient::OnOpen() {
    Log::Info("MyCheck_: _ws.OnOpen");
    // The connection is made here, so the work posted by OnMessage and OnClose must run after this
    // to find it.
    WebSocketMainThread::Post(this, [this] {
        // NOLINTNEXTLINE(clang-analyzer-core.NonNullParamChecker): the analyzer supposes the captured `this` null
        _connection = New<WebSocketConnection_>(Ref(this), _ws);
        ProtocolSubscribes()->RunOnConnection(_connection);
    });
}

void WebSocketClient::OnMessage(std::string frame) {
    Log::Info("MyCheck_: _ws.OnMessage");
    // The frame is moved into the posted work, which outlives this call. _connection is read when
    // the work runs, not when the frame arrives.
    WebSocketMainThread::Post(this,
                              [this, frame = std::move(frame)] { ProtocolSubscribes()->Dispatch(_connection, frame); });
}

void WebSocketClient::OnClose() {
    Log::Info("MyCheck_: _ws.OnClose");
    WebSocketMainThread::Post(this, [this] {
        ProtocolSubscribes()->RunOnDisconnect(_connection);
        Log::Info("MyCheck_: _ws.OnClose 2");
    });
}

} // namespace Ostwick::Socket
