/*
 * Sends and receives JSON messages over a socket that belongs to either a client or a server. A
 * message is an object with the event's name under "e" and its data under "d"; SocketMessage
 * builds and reads that form. RunOnData passes incoming data to the subscribers of its event, and
 * SendWithResult adds a subscriber of its own that leaves after one message.
 */
#include "net/socket/web_socket_connection.h"

#include "net/common/redaction.h"
#include "net/socket/web_socket_client.h"
#include "net/socket/web_socket_server.h"

namespace Ostwick::Socket {
namespace {

constexpr std::string_view EventKey = "e";
constexpr std::string_view DataKey = "d";

const std::string& RequireEvent(const std::optional<std::string>& event) {
    if (!event)
        throw ArgumentError("The argument \"event\" must not be null.");
    return *event;
}

/// A subscriber that leaves with its first message.
class ReplyWait final : public Object {
public:
    ReplyWait(WebSocketConnection_* connection, std::string key, Callback<JsonNode> onReply)
        : _connection(connection), _key(std::move(key)), _onReply(std::move(onReply)) {}

    void Subscribe() { _connection->SubscribeOnData(_key, {this, &ReplyWait::Receive}); }

private:
    void Receive(const JsonNode& data) {
        // Removed before the callback runs, so a callback that sends again under the same key adds
        // a fresh wait beside no stale one. The pair given here must equal the one in Subscribe to
        // be found.
        _connection->UnsubscribeOnData(_key, {this, &ReplyWait::Receive});
        _onReply.Required()(data);
    }

    // Weak, because the connection's subscriptions lead to this object, and a strong reference
    // back would form a cycle.
    Weak<WebSocketConnection_> _connection;
    std::string _key;
    Callback<JsonNode> _onReply;
};

} // namespace

const Registration WebSocketConnection_::registered =
    Class<WebSocketConnection_>("Ostwick.Socket.WebSocketConnection_")
        .State("customData", &WebSocketConnection_::customData)
        .State("_server", &WebSocketConnection_::_server)
        .State("_client", &WebSocketConnection_::_client)
        .State("_onDataSubscribes", &WebSocketConnection_::_onDataSubscribes)
        .Method("Send", &WebSocketConnection_::Send)
        .Method("SendWithResult", &WebSocketConnection_::SendWithResult)
        .Method("SubscribeOnData", &WebSocketConnection_::SubscribeOnData)
        .Method("UnsubscribeOnData", &WebSocketConnection_::UnsubscribeOnData)
        .Method("RunOnData", &WebSocketConnection_::RunOnData);

SocketMessage SocketMessage::Parse(std::string_view frame) {
    const JsonNode message = JsonNode::Parse(frame);
    if (!message.IsObject())
        throw FormatError("A WebSocket message is not a JSON object.");
    return {message[EventKey].AsText(), message[DataKey]};
}

// The event "ping" with the data {"n":1} gives {"e":"ping","d":{"n":1}}.
std::string SocketMessage::Frame(const std::optional<std::string>& event, const JsonNode& data) {
    const JsonNode message = JsonNode::NewObject();
    message.Set(EventKey, event);
    message.Set(DataKey, data);
    return message.ToString();
}

WebSocketConnection_::WebSocketConnection_(const Ref<WebSocketClient>& client, Ref<WebSocket> webSocket)
    : _client(client), _webSocket(std::move(webSocket)) {}

WebSocketConnection_::WebSocketConnection_(const Ref<WebSocketServer>& server, Ref<WebSocket> webSocket)
    : _server(server), _webSocket(std::move(webSocket)) {}

void WebSocketConnection_::Send(const std::optional<std::string>& event, const JsonNode& data) {
    _webSocket->Send(SocketMessage::Frame(event, data));
}

void WebSocketConnection_::SendWithResult(const std::optional<std::string>& event, const JsonNode& data,
                                          Callback<JsonNode> resultCallback, std::string eventKeyResult) {
    std::string frame = SocketMessage::Frame(event, data);
    // Without a key of its own, the reply is awaited under the event that is sent: "login" with an
    // empty key waits for "login". A null event is accepted here only together with a reply key;
    // otherwise the error comes before anything is subscribed or sent.
    if (eventKeyResult.empty())
        eventKeyResult = RequireEvent(event);
    // Subscribed before sending, so a quick reply is not missed. Replies are matched by key alone,
    // so the next message with that key ends the wait, whatever caused it.
    New<ReplyWait>(this, std::move(eventKeyResult), std::move(resultCallback))->Subscribe();
    _webSocket->Send(std::move(frame));
}

void WebSocketConnection_::SubscribeOnData(const std::optional<std::string>& event,
                                           const Callback<JsonNode>& callback) {
    _onDataSubscribes.Add(RequireEvent(event), callback);
}

void WebSocketConnection_::UnsubscribeOnData(const std::optional<std::string>& event,
                                             const Callback<JsonNode>& callback) {
    _onDataSubscribes.Remove(RequireEvent(event), callback);
}

void WebSocketConnection_::RunOnData(const std::optional<std::string>& event, const JsonNode& data) {
    // The redacted text is for the log; subscribers get the data as it came.
    const std::string shown = Karvo::Net::Redact(data);
    // Logged before the name is required, so a message without an event leaves a trace before the
    // error.
    Log::Info(Format("Connection receive data: event={0}, data={1}", event, shown));
    if (const std::string& name = RequireEvent(event); _onDataSubscribes.Has(name)) {
        Log::Info(Format("1 Connection receive data: event={0}, data={1}", name, shown));
        _onDataSubscribes[name](data);
    }
}

// The custom data and the callbacks may refer back to this connection, and dropping them breaks
// such cycles. Replies still awaited are dropped with them, without a call.
void WebSocketConnection_::ReleaseReferences() {
    customData = nullptr;
    _onDataSubscribes.Clear();
}

} // namespace Ostwick::Socket
