/*
 * Graph nodes for the root of a data item tree: they create a root, hold one, merge JSON into it,
 * flush it and read its pending changes and removals, and one more gives the server time. The
 * nodes that offer a root or a summary store it in a member on "enter", and their outputs read
 * that member, so "enter" has to run first. The two summary nodes share a base and differ only in
 * the output's name and the method they call.
 */
#include "dataitems/tree/client_data.h"

namespace Ostwick::DataItemSystem {
namespace {

class NewClientDataNode final : public Unit {
public:
    enum class Side { Client, Server };

    Side side = Side::Client;

private:
    static const Registration registered;

    void Definition() override {
        auto connection = ValueInput<Ref<Socket::WebSocketConnection_>>("connection", nullptr);
        auto flowUrl = ValueInput<std::string>("flowUrl", "");
        ValueOutput("clientData", _clientData);
        Action("enter", "exit", [=, this](Flow& flow) {
            const std::string url = flow.Get(flowUrl);
            const Ref<Socket::WebSocketConnection_> channel = flow.Get(connection);
            // The constructor makes the root its own owner and subscribes it to the updater. From
            // here on it is flushed in each frame, even after this node has replaced it with
            // another root.
            _clientData = New<ClientData>(url, channel);
        });
    }

    Ref<ClientData> _clientData;
};

class ClientDataNode final : public Unit {
    static const Registration registered;

    void Definition() override {
        auto clientData = ValueInput<Ref<ClientData>>("clientData");
        ValueOutput("clientData_", _clientData);
        // Valid once "enter" has stored a root. The JSON is then taken from the root at the time
        // of reading, so later merges show up.
        ValueOutput("jsonNode", [this](Flow&) { return _clientData->jsonNode; });
        ValueOutput("connection", [this](Flow&) { return _clientData->connection; });
        Action("enter", "exit", [=, this](Flow& flow) { _clientData = flow.Get(clientData); });
    }

    Ref<ClientData> _clientData;
};

/// Merges the root's complete content, without a flush.
class ClientDataDeserializeChanges final : public Unit {
    void Definition() override {
        auto json = ValueInput<JsonNode>("jsonNode");
        auto clientData = ValueInput<Ref<ClientData>>("clientData");
        GuardedAction("enter", "exit", [=](Flow& flow) {
            const Ref<ClientData> target = flow.Get(clientData);
            const JsonNode changes = flow.Get(json);
            // This calls DeserializeChanges because a root's Deserialize would expect a reply with
            // sections such as "meta". With true, whatever the JSON does not name is removed,
            // except "key" and "type".
            target->DeserializeChanges(changes, true);
        });
    }
};

class ClientDataActualizeStateNode final : public Unit {
    void Definition() override {
        auto clientData = ValueInput<Ref<ClientData>>("clientData");
        // Flushes at once, where the root would otherwise wait for the updater's next frame.
        GuardedAction("enter", "exit", [=](Flow& flow) { flow.Get(clientData)->ActualizeOwnerState(); });
    }
};

class SummaryNode : public Unit {
protected:
    // The method pointer is an ordinary argument, so one definition serves both summaries. It
    // points to ItemData, the base of ClientData, which is why it can be applied to the root.
    void DefineSummary(std::string output, JsonNode (ItemData::*summary)() const) {
        auto clientData = ValueInput<Ref<ClientData>>("clientData");
        ValueOutput(std::move(output), _summary);
        // The summary is taken here and not when the output is read, so a later change needs
        // another "enter" to be seen.
        GuardedAction("enter", "exit", [=, this](Flow& flow) { _summary = (*flow.Get(clientData).*summary)(); });
    }

    JsonNode _summary;
};

class ClientDataGetChangesNode final : public SummaryNode {
    static const Registration registered;

    void Definition() override { DefineSummary("changes", &ItemData::GetItemDataChanges); }
};

class ClientDataGetRemovesNode final : public SummaryNode {
    static const Registration registered;

    void Definition() override { DefineSummary("removes", &ItemData::GetItemDataRemoves); }
};

class GetServerTime final : public Unit {
    void Definition() override {
        // A double holds whole numbers exactly up to 2 to the power of 53, far above today's Unix
        // seconds, so the conversion loses nothing.
        ValueOutput("serverTime", [](Flow&) { return static_cast<double>(ServerTime::CurrentTime()); });
    }
};

template <class T>
Node<T> RootNode(std::string_view name) {
    return Node<T>(name).Category("_Ostwick/ItemDataSystem/ClientData");
}

const Registration NewClientDataNode::registered =
    RootNode<NewClientDataNode>("Ostwick.DataItemSystem.NewClientDataNode")
        .Field("side", &NewClientDataNode::side)
        .State("_clientData", &NewClientDataNode::_clientData);

const Registration ClientDataNode::registered = RootNode<ClientDataNode>("Ostwick.DataItemSystem.ClientDataNode")
                                                    .State("_clientData", &ClientDataNode::_clientData);

const Registration ClientDataGetChangesNode::registered =
    RootNode<ClientDataGetChangesNode>("Ostwick.DataItemSystem.ClientDataGetChangesNode")
        .State("_summary", &ClientDataGetChangesNode::_summary);

const Registration ClientDataGetRemovesNode::registered =
    RootNode<ClientDataGetRemovesNode>("Ostwick.DataItemSystem.ClientDataGetRemovesNode")
        .State("_summary", &ClientDataGetRemovesNode::_summary);

const Registration registered[] = {
    Enum<NewClientDataNode::Side>(
        "Ostwick.DataItemSystem.NewClientDataNode.Side",
        {{"Client", NewClientDataNode::Side::Client}, {"Server", NewClientDataNode::Side::Server}}),
    RootNode<ClientDataDeserializeChanges>("Ostwick.DataItemSystem.ClientDataDeserializeChanges"),
    RootNode<ClientDataActualizeStateNode>("Ostwick.DataItemSystem.ClientDataActualizeStateNode"),
    RootNode<GetServerTime>("Ostwick.DataItemSystem.GetServerTime"),
};

} // namespace
} // namespace Ostwick::DataItemSystem
