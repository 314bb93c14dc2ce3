/*
 * Provides the nodes that start flows on machine events or custom events, and the node that sends
 * custom events. The machine event nodes differ only in the event they pass to their base, which
 * decides the list they are filed in when a graph is read. A custom event carries a name and a
 * list of arguments: the receiving node compares the name, then copies the arguments to its flow
 * outputs.
 */
#include "engine/core/text.h"
#include "engine/graph/named_event_unit.h"

namespace Zendra {
namespace {

// Shared by the sending and the receiving node, so that each can be set to as many arguments as
// the other.
constexpr int maxArguments = 10;

template <MachineEvent event>
class MachineEventNode final : public MachineEventUnit {
public:
    MachineEventNode() : MachineEventUnit(event) {}
};

/// Starts when a custom event of its name, in any letter case, reaches its target.
class CustomEvent final : public NamedEventUnit {
    bool ShouldTrigger(Flow& flow, const Value& event) override {
        // Both names are trimmed before the comparison, so "Open " sent to a node that listens for
        // "open" starts it. The name input is read for each event, so it may change while the
        // graph runs.
        return Text::EqualsIgnoreCase(Text::Trim(flow.Get(_name)), Text::Trim(event.As<CustomEventArgs>().name));
    }

    void AssignArguments(Flow& flow, const Value& event) override {
        const std::vector<Value> given = event.As<CustomEventArgs>().arguments;
        // This node's own count decides how many are taken: with a count of 2, a third argument is
        // ignored.
        for (int index = 0; index < argumentCount; ++index)
            flow.Set(At(_arguments, index), At(given, index));
    }
};

class TriggerCustomEvent final : public Unit {
public:
    int argumentCount = 0;

private:
    void Definition() override {
        auto name = ValueInput<std::string>("name", "");
        auto target = SelfInput<Ref<GameObject>>("target");
        auto arguments = ValueInputs<Value>("argument_", argumentCount);
        Action("enter", "exit", [=](Flow& flow) {
            // Name, target and arguments are all read before sending, so whatever the receivers
            // change cannot alter the event under way.
            std::string event = flow.Get(name);
            const Ref<GameObject> receiver = flow.Get(target);
            std::vector<Value> values = flow.Get(arguments);
            SendCustomEvent(receiver, std::move(event), std::move(values));
        });
    }
};

const Registration registered[] = {
    Node<MachineEventNode<MachineEvent::Start>>("Zendra.Start").Category("Events"),
    Node<MachineEventNode<MachineEvent::Update>>("Zendra.Update").Category("Events"),
    Node<MachineEventNode<MachineEvent::FixedUpdate>>("Zendra.FixedUpdate").Category("Events"),
    Node<MachineEventNode<MachineEvent::OnEnable>>("Zendra.OnEnable").Category("Events"),
    Node<MachineEventNode<MachineEvent::OnDisable>>("Zendra.OnDisable").Category("Events"),
    Node<MachineEventNode<MachineEvent::OnDestroy>>("Zendra.OnDestroy").Category("Events"),
    Node<CustomEvent>("Zendra.CustomEvent")
        .Category("Events")
        .Field("argumentCount", &CustomEvent::argumentCount)
        .Range(0, maxArguments),
    Node<TriggerCustomEvent>("Zendra.TriggerCustomEvent")
        .Category("Events")
        .Field("argumentCount", &TriggerCustomEvent::argumentCount)
        .Range(0, maxArguments),
};

} // namespace
} // namespace Zendra
