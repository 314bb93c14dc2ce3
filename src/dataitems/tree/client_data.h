#pragma once

#include "dataitems/tree/item_data.h"
#include "net/socket/web_socket_connection.h"

namespace Ostwick::DataItemSystem {

/// The root of a data item tree. It holds the batches, the server's token and the flow channel, and is flushed every
/// frame until the shutdown.
class ClientData final : public ItemData {
public:
    ClientData(std::string url, Ref<Socket::WebSocketConnection_> socket);

    /// Absent when only HTTP is used.
    Ref<Socket::WebSocketConnection_> connection;
    std::string flowUrl;
    /// Nothing can be sent until a reply brings one or it is written.
    std::optional<std::string> token;

    void Update() { ActualizeOwnerState(); }

    void Deserialize(const JsonNode& reply) override { DeserializeOwner(reply); }
    /// Merges a reply (server time, removals, changes, "Actions", token) and flushes.
    void DeserializeOwner(const JsonNode& reply);
    void UpdateToken(const JsonNode& reply);
    /// Merges the reply whose JSON text the value holds, and returns it; absent when the text is empty or malformed.
    JsonNode ReceiveData(const JsonNode& responseDataText);

    void SendWebRequest(const JsonNode& sendData, const Callback<JsonNode>& resultCallback) override;
    void SendSocketRequest(const JsonNode& sendData, const Callback<JsonNode>& resultCallback) override;

private:
    /// Adds the token and gives the request's text.
    std::string Sign(const JsonNode& sendData) const;
};

/// Sends a "/flow" message. Replies carry no request id, so each answers the oldest open request of its connection.
void SendOnFlowChannel(const Ref<Socket::WebSocketConnection_>& connection, const JsonNode& data,
                       const Callback<JsonNode>& onReply);

/// Flushes every root once a frame.
class ClientDataUpdater final : public Scriptlet {
public:
    /// Runs in every frame: the flush of every root.
    static inline PerBoot<Callback<>> onUpdate;
    /// Runs after `onUpdate` in the next frame only.
    static inline PerBoot<Callback<>> onceUpdate;

    static Ref<ClientDataUpdater> Instance();
    static void StaticInitialization();

private:
    static inline PerBoot<Ref<ClientDataUpdater>> _instance;

    void Update() override;
};

/// The server's clock, set by each reply.
namespace ServerTime {

/// A value that is missing or no date changes nothing.
void Update(const JsonNode& serverTime);
/// Unix seconds; before any reply, the seconds since the start.
int64_t CurrentTime();

} // namespace ServerTime
} // namespace Ostwick::DataItemSystem
