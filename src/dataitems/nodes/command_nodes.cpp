/*
 * Graph nodes for command items: they find an item by key path, send a command's request, react
 * when a command is executed, and apply a command directly to the tree. On entry a node reads its
 * inputs into locals, does its work and keeps the result in a field that backs its value output.
 * Sending is the asynchronous case: the reply arrives in a callback, which stores it and then
 * fires the hook made for that send. The node that listens for execution and the one that only
 * stands in graphs build their hooks from one shared prefix.
 */
#include "dataitems/tree/item_data.h"
#include "scripting/events/custom_event_unit.h"
#include "scripting/events/multiple_custom_event_unit.h"

namespace Ostwick::DataItemSystem {
namespace {

using namespace VisualScripting;

// Goes to the base constructor in CommandItemDataOnExecuteNode and to NewHook in
// CommandItemDataRunNode, so a change here alters the hooks of both.
constexpr const char* runCompletePrefix = "CommandItemDataRunComplete_";

class CommandItemDataNode final : public Unit {
    static const Registration registered;

    void Definition() override {
        auto itemData = ValueInput<Ref<ItemData>>("itemData");
        auto keyPath = ValueInput<std::string>("keyPath", "");
        ValueOutput("itemData_", _itemData);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            const Ref<ItemData> start = flow.Get(itemData);
            const std::string path = flow.Get(keyPath);
            const Ref<ItemData> found = start->GetItemDataByKeyPath(path);
            // Thrown before `_itemData` is assigned, so after a failed lookup the output still
            // holds the item found by an earlier entry.
            if (!found)
                throw KeyNotFoundError(Format("Нет ItemData по пути keyPath = {0}", path));
            _itemData = found;
        });
    }

    Ref<ItemData> _itemData;
};

/// "onComplete" runs when the reply, even an empty one, has been merged and its notifications delivered.
class CommandItemDataSendCommand final : public MultipleCustomEventUnit {
public:
    // A new value needs a branch in the action below and a named entry in the Enum registration
    // further down.
    enum class SendType { Http, Socket };

    SendType sendType = SendType::Http;

private:
    static const Registration registered;

    void Definition() override {
        auto commandItemData = ValueInput<Ref<ItemData>>("commandItemData");
        auto commandData = ValueInput<JsonNode>("commandData", {});
        ValueOutput("receivedData", _receivedData);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            const Ref<ItemData> command = flow.Get(commandItemData);
            const JsonNode data = flow.Get(commandData);
            // The request is built before the listening point is made, so an exception here leaves
            // no point waiting for a reply.
            const JsonNode request = command->MakeCommandSendData(data);
            // The reply callback captures the point of its own entry. With sends A and B under
            // way, the reply to B fires B's hook and unregisters B's point, while A's goes on
            // waiting.
            const auto point = ListenPerCall(flow, "CommandItemData.SendCommand_", _onComplete);
            _hook_Complete = point->hook;
            const Callback<JsonNode> onReply{this, [this, point, reference = flow.Reference()](const JsonNode& reply) {
                                                 // Stored before the hook fires, so that the flow
                                                 // behind "onComplete" reads this reply. All sends of
                                                 // the node share the field, so the reply that came
                                                 // last is the one it holds.
                                                 _receivedData = reply;
                                                 Fire(reference, point->hook);
                                                 // One reply ends the point; it goes only after Fire,
                                                 // which needs it still registered.
                                                 point->Unregister();
                                             }};
            // Both transports get the same request and the same callback, so what follows a reply
            // does not depend on the choice.
            if (sendType == SendType::Http)
                command->SendWebRequest(request, onReply);
            else if (sendType == SendType::Socket)
                command->SendSocketRequest(request, onReply);
        });
        // The action above uses this field although it is set only here: the action captures the
        // node, not the port, and reads the field when it is entered.
        _onComplete = ControlOutput("onComplete");
    }

    ControlOut _onComplete = nullptr;
    JsonNode _receivedData;
    /// Of the latest send.
    EventHook _hook_Complete;
};

/// Starts "trigger" whenever the command is run locally; once for each time it was entered.
class CommandItemDataOnExecuteNode final : public CustomEventUnit {
public:
    CommandItemDataOnExecuteNode() : CustomEventUnit(runCompletePrefix) {}

private:
    static const Registration registered;

    void Definition() override {
        auto commandItemData = ValueInput<Ref<ItemData>>("commandItemData");
        ValueOutput("itemData", _itemData);
        ValueOutput("receivedData", _receivedData);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            const Ref<ItemData> command = flow.Get(commandItemData);
            // Refused before subscribing, as OnExecute is called through this reference.
            if (!command)
                throw ArgumentError(Format("Этот ItemData не является командой. ( {0} )", ""));
            command->OnExecute(
                {this, [this, reference = flow.Reference()](const Ref<ItemData>& item, const JsonNode& data) {
                     // The command may run after the graph instance that subscribed has gone. The
                     // reference then tests false, and the call ends before it changes the outputs
                     // or fires.
                     if (!reference)
                         return;
                     // Both outputs are filled before the hook fires, so the flow it starts sees
                     // the item and data of this run.
                     _itemData = item;
                     _receivedData = data;
                     FireHook(reference);
                 }});
        });
        // This override replaces the base's Definition, so the base's part has to be called
        // explicitly.
        CustomEventUnit::Definition();
    }

    Ref<ItemData> _itemData;
    JsonNode _receivedData;
};

/// Graphs may hold it, but it sends nothing: "trigger" never runs and "resultData" stays none.
class CommandItemDataRunNode final : public CustomEventUnit {
    static const Registration registered;

    void Definition() override {
        // The port handles are dropped because the empty action below reads neither input.
        ValueInput<JsonNode>("sendDataJsonNode");
        ValueInput<Ref<ItemData>>("commandItemData");
        ValueOutput("resultData", _resultData);
        Action("enter", "exit", [](Flow&) {});
        CustomEventUnit::Definition();
    }

    // Joins the shared prefix with the machine behind the reference, in place of the hook the base
    // would choose.
    EventHook GetHook(const GraphReference& reference) override {
        return NewHook(runCompletePrefix, reference->GetMachine());
    }

    JsonNode _resultData;
};

// Hands the command to the item's ApplyCommand and keeps what that returns. Unlike the sending
// node it has no completion event: the result is stored before the action ends.
class CommandItemDataApplyFromClientNode final : public Unit {
    static const Registration registered;

    void Definition() override {
        auto data = ValueInput<JsonNode>("receiveDataJsonNode");
        auto commandItemData = ValueInput<Ref<ItemData>>("commandItemData");
        ValueOutput("resultData", _resultData);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            const JsonNode command = flow.Get(data);
            const Ref<ItemData> start = flow.Get(commandItemData);
            _resultData = start->ApplyCommand(command);
        });
    }

    JsonNode _resultData;
};

// Sets the category that the command nodes share; each registration adds its own fields and state.
template <class T>
Node<T> CommandNode(std::string_view name, std::string_view title) {
    return Node<T>(name).Title(title).Category("_Ostwick/ItemDataSystem/CommandItemData");
}

using SendType = CommandItemDataSendCommand::SendType;

const Registration registered[] = {
    Enum<SendType>("Ostwick.DataItemSystem.CommandItemDataSendCommand.SendType",
                   {{"Http", SendType::Http}, {"Socket", SendType::Socket}}),
};

const Registration CommandItemDataNode::registered =
    CommandNode<CommandItemDataNode>("Ostwick.DataItemSystem.CommandItemDataNode", "CommandItemData")
        .State("_itemData", &CommandItemDataNode::_itemData);

// `sendType` is registered as a labelled field, while the reply and the hook are registered as
// state. Being a static member lets this definition name the private ones.
const Registration CommandItemDataSendCommand::registered =
    CommandNode<CommandItemDataSendCommand>("Ostwick.DataItemSystem.CommandItemDataSendCommand",
                                            "CommandItemData.SendCommand")
        .Field("sendType", &CommandItemDataSendCommand::sendType)
        .Label("SendType")
        .State("_receivedData", &CommandItemDataSendCommand::_receivedData)
        .State("_hook_Complete", &CommandItemDataSendCommand::_hook_Complete);

const Registration CommandItemDataOnExecuteNode::registered =
    CommandNode<CommandItemDataOnExecuteNode>("Ostwick.DataItemSystem.CommandItemDataOnExecuteNode",
                                              "CommandItemData.OnExecute")
        .State("_itemData", &CommandItemDataOnExecuteNode::_itemData)
        .State("_receivedData", &CommandItemDataOnExecuteNode::_receivedData);

const Registration CommandItemDataRunNode::registered =
    CommandNode<CommandItemDataRunNode>("Ostwick.DataItemSystem.CommandItemDataRunNode", "CommandItemData.Run")
        .State("_resultData", &CommandItemDataRunNode::_resultData);

const Registration CommandItemDataApplyFromClientNode::registered =
    CommandNode<CommandItemDataApplyFromClientNode>("Ostwick.DataItemSystem.CommandItemDataApplyFromClientNode",
                                                    "CommandItemData.ApplyFromClient")
        .State("_resultData", &CommandItemDataApplyFromClientNode::_resultData);

} // namespace
} // namespace Ostwick::DataItemSystem
