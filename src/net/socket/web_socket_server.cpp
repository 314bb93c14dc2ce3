#include "net/socket/web_socket_server.h"

#include "net/socket/web_socket_main_thread.h"

namespace Ostwick::Socket {
namespace {

Ref<WebSocketServer> Create(std::optional<std::string> key, uint16_t port) {
    return New<WebSocketServer>(std::move(key), port);
}

} // namespace

const Registration WebSocketServer::registered = Class<WebSocketServer>("Ostwick.Socket.WebSocketServer")
                                                     .State("_service", &WebSocketServer::_service)
                                                     .Method("Create", &Create)
                                                     .Method("Start", &WebSocketServer::Start);

const Registration MainService::registered = Class<MainService>("Ostwick.Socket.MainService")
                                                 .State("OnOpenConnection", &MainService::OnOpenConnection)
                                                 .State("OnData", &MainService::OnData)
                                                 .State("_connection", &MainService::_connection)
                                                 .State("socketKey", &MainService::socketKey)
                                                 .State("server", &MainService::server);

WebSocketServer::WebSocketServer(std::optional<std::string> key, uint16_t port)
    : KeyedSocket(std::move(key)), _wss(port) {
    Log::Info("MyCheck_: new WebSocketServer");
}

void WebSocketServer::Start() {
    _wss.Start({this, &WebSocketServer::SetUp});
    Log::Info("MyCheck_: _wss.Start");
}

void WebSocketServer::Dispose() {
    _wss.Stop();
}

WebSocketEvents WebSocketServer::SetUp(const Ref<WebSocket>& socket) {
    const auto service = New<MainService>(this, socket);
    Log::Info("2 MyCheck_: new WebSocketServer");
    WebSocketMainThread::Post(this, [this, service] {
        _service = service;
        service->socketKey = socketKey;
        if (!std::exchange(_hadClient, true))
            WebSocketProtocolSubscribes::RunOnCreateWebSocket(socketKey, this);
    });
    return {.onOpen = {service, &MainService::OnOpen}, .onMessage = {service, &MainService::OnMessage}};
}

void MainService::OnOpen() {
    Log::Info("1 Я создался, я клиент.");
    WebSocketMainThread::Post(this, [this] {
        _connection = New<WebSocketConnection_>(server, _socket);
        server->ProtocolSubscribes()->RunOnConnection(_connection);
        Log::Info("Я создался, я клиент.");
    });
}

void MainService::OnMessage(std::string frame) {
    WebSocketMainThread::Post(this, [this, frame = std::move(frame)] {
        server->ProtocolSubscribes()->Dispatch(_connection, frame);
        Log::Info("Я получил сообщение, я клиент.");
    });
}

} // namespace Ostwick::Socket
