/*
 * Implements the root of an item tree, its traffic with the server and the flush in each frame. A
 * root's request is signed with the token and goes out over HTTP or the "/flow" event; the reply's
 * text is parsed and merged before the caller's callback gets it. Socket replies are matched to
 * requests by their order, through a queue per connection that is shared by the senders on it. The
 * server clock is shared in the same way, and one updater object drives the subscribed roots.
 */
#include "dataitems/tree/client_data.h"

#include "engine/core/date_time.h"
#include "net/http/http_request.h"

#include <deque>

namespace Ostwick::DataItemSystem {
namespace {

constexpr int requestTimeout = 30000;
const std::string flowEvent = "/flow";

struct ServerClock {
    int64_t serverTime = 0;
    /// Unscaled seconds since the start.
    float serverTimeAt = 0;
};

/// The requests that wait on one connection, the oldest first, and the one subscription that serves them.
struct OpenRequests {
    std::deque<Callback<JsonNode>> waiting;
    Callback<JsonNode> subscription;
};

PerBoot<ServerClock> serverClock;
PerBoot<std::unordered_map<Ref<Socket::WebSocketConnection_>, OpenRequests>> openRequests;

void ForgetIfIdle(const Ref<Socket::WebSocketConnection_>& connection) {
    if (const OpenRequests& open = (*openRequests)[connection]; open.waiting.empty()) {
        // This must come before the erase, which destroys the callback that open refers to.
        connection->UnsubscribeOnData(flowEvent, open.subscription);
        openRequests->erase(connection);
    }
}

void AnswerOldest(const Ref<Socket::WebSocketConnection_>& connection, const JsonNode& data) {
    std::deque<Callback<JsonNode>>& waiting = (*openRequests)[connection].waiting;
    // The callback is taken out and the queue tidied before the call, because the callback may
    // send again and so change the queue and the map. With requests A and B open, the first reply
    // goes to A, and the subscription ends only with the reply to B.
    Callback<JsonNode> oldest;
    if (!waiting.empty()) {
        oldest = std::move(waiting.front());
        waiting.pop_front();
    }
    ForgetIfIdle(connection);
    oldest(data);
}

void MergeSection(ItemData& item, const JsonNode& section) {
    // A missing or null "all" counts as false, so the section is a partial change and removes
    // nothing at this level.
    const JsonNode all = FieldOf(section, "all");
    item.DeserializeChanges(FieldOf(section, "data"), !all.IsNull() && all.AsBool());
}

const StartupHook resetUpdater(StartupPhase::BeforeSplashScreen, &ClientDataUpdater::StaticInitialization);

const Registration registered[] = {
    Class<ClientData>("Ostwick.DataItemSystem.ClientData")
        .State("connection", &ClientData::connection)
        .State("flowUrl", &ClientData::flowUrl)
        .State("token", &ClientData::token)
        .Method("Update", &ClientData::Update)
        .Method("DeserializeOwner", &ClientData::DeserializeOwner)
        .Method("UpdateToken", &ClientData::UpdateToken)
        .Method("ReceiveData", &ClientData::ReceiveData),
    Class<ClientDataUpdater>("Ostwick.DataItemSystem.ClientDataUpdater")
        .Property(
            "onceUpdate", +[] { return *ClientDataUpdater::onceUpdate; },
            +[](Callback<> callback) { *ClientDataUpdater::onceUpdate = std::move(callback); })
        .Property(
            "onUpdate", +[] { return *ClientDataUpdater::onUpdate; },
            +[](Callback<> callback) { *ClientDataUpdater::onUpdate = std::move(callback); })
        .Property("instance", &ClientDataUpdater::Instance)
        .Method("StaticInitialization", &ClientDataUpdater::StaticInitialization),
    StaticClass("Ostwick.DataItemSystem.ServerTime")
        .Property("currentTime", &ServerTime::CurrentTime)
        .Method("Update", &ServerTime::Update),
};

} // namespace

void SendOnFlowChannel(const Ref<Socket::WebSocketConnection_>& connection, const JsonNode& data,
                       const Callback<JsonNode>& onReply) {
    if (!connection)
        throw InvalidOperationError("The root data item has no socket connection.");
    // Replies arrive in later frames, so the wait can follow the send; a send that fails then leaves none.
    connection->Send(flowEvent, data);
    OpenRequests& open = (*openRequests)[connection];
    open.waiting.push_back(onReply);
    // One subscription serves the whole queue. With a second one, a single reply would answer two
    // requests.
    if (!open.subscription) {
        // The callback is handed to the connection, so a strong reference in it would let the
        // connection keep itself alive.
        open.subscription = [weak = Weak(connection.Get())](const JsonNode& reply) {
            AnswerOldest(weak.Lock(), reply);
        };
        connection->SubscribeOnData(flowEvent, open.subscription);
    }
}

ClientData::ClientData(std::string url, Ref<Socket::WebSocketConnection_> socket)
    : connection(std::move(socket)), flowUrl(std::move(url)) {
    BecomeOwner();
    // Called for its effect: without an updater object nothing would run onUpdate.
    ClientDataUpdater::Instance();
    *ClientDataUpdater::onUpdate += {this, &ClientData::Update};
}

void ClientData::DeserializeOwner(const JsonNode& reply) {
    const JsonNode meta = FieldOf(reply, "meta");
    ServerTime::Update(FieldOf(reply, "serverTime"));
    // Removals come before the merge, so a key that is both deleted and sent again ends up as a
    // new item instead of being lost.
    DeserializeRemoves(FieldOf(meta, "deleted"));
    MergeSection(*this, meta);
    // This has to follow the merge of "meta": a complete one removes the children it does not
    // name, "Actions" among them, and this line then makes that item anew.
    MergeSection(*GetChildItemDataByKey("Actions", true, "Actions"), FieldOf(reply, "actions"));
    UpdateToken(reply);
    ActualizeOwnerState();
}

void ClientData::UpdateToken(const JsonNode& reply) {
    // A reply without a token leaves the present one in force.
    if (const JsonNode given = FieldOf(reply, "token"); !given.IsNull())
        token = given.AsText();
}

JsonNode ClientData::ReceiveData(const JsonNode& responseDataText) {
    JsonNode reply;
    try {
        reply = JsonNode::Parse(responseDataText.IsString() ? responseDataText.AsText() : "");
    } catch (const FormatError&) {
        // Not the parser's message: it quotes the text, which may hold the token.
        Log::Error("The server's reply is not JSON.");
    }
    // This runs for an absent reply as well. The sections are then absent too and bring no
    // content, but the flush still takes place.
    Deserialize(reply);
    return reply;
}

std::string ClientData::Sign(const JsonNode& sendData) const {
    if (!token)
        throw InvalidOperationError("The root data item has no token yet.");
    // The token is written into the caller's own object, which holds it afterwards. A value that
    // is no object cannot take it and is refused.
    if (!sendData.Set("token", *token))
        throw ArgumentError("A request must be a JSON object.");
    return sendData.ToString();
}

void ClientData::SendWebRequest(const JsonNode& sendData, const Callback<JsonNode>& resultCallback) {
    Http::HttpRequest::Post(
        flowUrl, Sign(sendData),
        {this, [this, resultCallback](const std::string& text) { resultCallback(ReceiveData(text)); }}, requestTimeout,
        "POST");
}

void ClientData::SendSocketRequest(const JsonNode& sendData, const Callback<JsonNode>& resultCallback) {
    // Sign gives a string, so the request travels as one JSON text and not as an object.
    SendOnFlowChannel(connection, Sign(sendData),
                      {this, [this, resultCallback](const JsonNode& text) { resultCallback(ReceiveData(text)); }});
}

Ref<ClientDataUpdater> ClientDataUpdater::Instance() {
    if (!*_instance)
        *_instance = CreatePersistent<ClientDataUpdater>("ClientDataUpdater");
    return *_instance;
}

void ClientDataUpdater::StaticInitialization() {
    *_instance = nullptr;
    *onceUpdate = nullptr;
    *onUpdate = nullptr;
}

void ClientDataUpdater::Update() {
    (*onUpdate)();
    // The callback is taken out before it is called, so one that is set during the call stays for
    // the next frame.
    std::exchange(*onceUpdate, nullptr)();
}

void ServerTime::Update(const JsonNode& serverTime) {
    if (const auto time = serverTime.IsNull() ? std::nullopt : DateTime::TryParse(serverTime.AsText()))
        *serverClock = {time->ToUnixSeconds(), static_cast<float>(Time::UnscaledNow())};
}

int64_t ServerTime::CurrentTime() {
    // The local clock carries the server's time on: a reply with 1000 at 12.5 local seconds gives
    // 1008 at 20.5.
    return serverClock->serverTime + Math::ToInt64(Time::UnscaledNow() - serverClock->serverTimeAt);
}

} // namespace Ostwick::DataItemSystem
