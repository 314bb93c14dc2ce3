#pragma once

#include "engine/web/web_socket.h"
#include "net/common/subscriber_table.h"

namespace Ostwick::Socket {

class WebSocketClient;
class WebSocketServer;

/// What every frame holds: {"e": event, "d": data}.
struct SocketMessage {
    std::string event;
    JsonNode data;

    /// A FormatError unless the text is a JSON object.
    static SocketMessage Parse(std::string_view frame);
    /// An event that is none is written as null.
    static std::string Frame(const std::optional<std::string>& event, const JsonNode& data);
};

/// One opening of a client socket, or one client of a server.
class WebSocketConnection_ final : public Object {
public:
    /// Free for the graphs.
    Value customData;

    WebSocketConnection_(const Ref<WebSocketClient>& client, Ref<WebSocket> webSocket);
    WebSocketConnection_(const Ref<WebSocketServer>& server, Ref<WebSocket> webSocket);

    /// An InvalidOperationError when the socket is not open.
    void Send(const std::optional<std::string>& event, const JsonNode& data);
    /// The reply is the next message whose event is `eventKeyResult`, or `event` itself when that is empty.
    /// There is no request id and no time-out: all who wait for one key get the same message. An ArgumentError, and
    /// nothing sent, when the awaited event is none.
    void SendWithResult(const std::optional<std::string>& event, const JsonNode& data,
                        Callback<JsonNode> resultCallback, std::string eventKeyResult = {});

    // An ArgumentError for an event that is none: subscribers are kept by event.
    void SubscribeOnData(const std::optional<std::string>& event, const Callback<JsonNode>& callback);
    void UnsubscribeOnData(const std::optional<std::string>& event, const Callback<JsonNode>& callback);
    /// Logs the message, then hands it to the subscribers of its event.
    void RunOnData(const std::optional<std::string>& event, const JsonNode& data);

    /// For shutdown: those who wait for a reply usually hold the connection.
    void ReleaseReferences();

private:
    static const Registration registered;

    Weak<WebSocketServer> _server;
    Weak<WebSocketClient> _client;
    Ref<WebSocket> _webSocket;
    Karvo::Net::SubscriberTable<JsonNode> _onDataSubscribes;
};

} // namespace Ostwick::Socket
