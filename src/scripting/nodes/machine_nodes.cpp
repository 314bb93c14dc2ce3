/*
 * Reads, compares and assigns the script graphs of instance machines, and packs values into
 * arrays. The two graph getters work out their output when it is asked for. The nodes that test
 * and assign a graph share a base that makes their ports and lists the machines of the target;
 * they run its Definition before adding their own port. VariablesContainer stands apart: "enter"
 * stores an array in the node, and the outputs read from it.
 */
#include "scripting/instance_script_machine.h"
#include "scripting/nodes/general_node_library.h"

namespace Ostwick::VisualScripting {
namespace {

/// The graph of the first instance machine on "target"; none without one.
class GetScriptGraph final : public Unit {
    void Definition() override {
        auto target = SelfInput<Ref<GameObject>>("target");
        ValueOutput("graph", [=](Flow& flow) {
            const auto machine = flow.Get(target)->GetComponent<InstanceScriptMachine>();
            return machine ? machine->Graph() : nullptr;
        });
    }
};

// Machines without a graph are skipped, so the list can be shorter than the number of machines. A
// graph used by two machines appears twice.
class GetScriptGraphs final : public Unit {
    void Definition() override {
        auto target = SelfInput<Ref<GameObject>>("target");
        ValueOutput("graphs", [=](Flow& flow) {
            std::vector<Ref<ScriptGraphAsset>> graphs;
            for (const auto& machine : flow.Get(target)->GetComponents<InstanceScriptMachine>()) {
                if (machine->Graph())
                    graphs.push_back(machine->Graph());
            }
            return graphs;
        });
    }
};

enum class ScriptGraphContainerType { GameObject, ScriptMachine };

/// Base of the nodes whose "target" is a scene object, meaning all its instance machines, or one machine.
class GraphContainerNode : public Unit {
public:
    // Decides the type of the "target" port, so it must be set before Definition runs. Machines
    // converts the target by the same value, and the two have to agree.
    ScriptGraphContainerType containerType = ScriptGraphContainerType::GameObject;

    bool IsGameObject() const { return containerType == ScriptGraphContainerType::GameObject; }

protected:
    void Definition() override {
        const Type& type = IsGameObject() ? TypeOf<GameObject>() : TypeOf<InstanceScriptMachine>();
        _target = ValueIn<Value>(AddValueInput("target", type, Value(), true));
        _graph = ValueInput<Ref<ScriptGraphAsset>>("graph", nullptr);
    }

    // The machine case gives exactly one entry, on which the front() in SetScriptGraph relies; the
    // object case can give an empty list.
    std::vector<Ref<InstanceScriptMachine>> Machines(Flow& flow) const {
        if (IsGameObject())
            return flow.Get(_target).As<Ref<GameObject>>()->GetComponents<InstanceScriptMachine>();
        return {flow.Get(_target).As<Ref<InstanceScriptMachine>>()};
    }

    ValueIn<Value> _target;
    ValueIn<Ref<ScriptGraphAsset>> _graph;
};

// An object without machines gives false. With the default null graph, the result is true as soon
// as one machine has no graph.
class HasScriptGraph final : public GraphContainerNode {
    void Definition() override {
        GraphContainerNode::Definition();
        ValueOutput("result", [this](Flow& flow) {
            const auto graph = flow.Get(_graph);
            return std::ranges::any_of(Machines(flow), [&](const auto& machine) { return machine->Graph() == graph; });
        });
    }
};

/// Gives the first machine the graph; an object without a machine gets one.
class SetScriptGraph final : public GraphContainerNode {
    void Definition() override {
        GraphContainerNode::Definition();
        Action("enter", "exit", [this](Flow& flow) {
            const auto graph = flow.Get(_graph);
            // Machines is not used for an object here: its list is empty when there is no machine
            // yet, and front() needs an element.
            const auto machine =
                IsGameObject() ? flow.Get(_target).As<Ref<GameObject>>()->GetOrAddComponent<InstanceScriptMachine>()
                               : Machines(flow).front();
            machine->SetGraph(graph);
        });
    }
};

/// Packs values into one array, or takes such an array, and hands out its elements.
class VariablesContainer final : public Unit {
public:
    int argumentCount = 0;
    int resultArgumentCount = 0;
    bool fromContainer = false;

private:
    void Definition() override {
        ValueOutput("container_", _container);
        // Only one kind of input is made. With fromContainer set and argumentCount 3 there is a
        // "container" port and no argument port; otherwise "container" is an empty handle, which
        // the action never reads.
        auto container = fromContainer ? ValueInput<Value>("container", {}) : ValueIn<Value>();
        auto arguments = ValueInputs<Value>("argument", fromContainer ? 0 : argumentCount);
        for (int index = 0; index < resultArgumentCount; ++index) {
            // The container is none until the node has run, and the output then gives none instead
            // of reading a list.
            ValueOutput(NumberedKey("argument_", index), [=, this](Flow&) {
                return _container.IsNone() ? Value() : _container.As<Ref<List>>()->Get(index);
            });
        }
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            _container = fromContainer ? AsObjectArray(flow.Get(container)) : List::ArrayOf(flow.Get(arguments));
        });
    }

    Value _container;

    static const Registration registered;
};

const Registration registered[] = {
    GeneralNode<GetScriptGraph>("Ostwick.VisualScripting.GetScriptGraph"),
    GeneralNode<GetScriptGraphs>("Ostwick.VisualScripting.GetScriptGraphs"),
    Enum<ScriptGraphContainerType>("Ostwick.VisualScripting.ScriptGraphContainerType",
                                   {{"GameObject", ScriptGraphContainerType::GameObject},
                                    {"ScriptMachine", ScriptGraphContainerType::ScriptMachine}}),
    Node<GraphContainerNode>("Ostwick.VisualScripting.GraphContainerNode")
        .Field("containerType", &GraphContainerNode::containerType)
        .Property("isGameObject", &GraphContainerNode::IsGameObject),
    GeneralNode<HasScriptGraph>("Ostwick.VisualScripting.HasScriptGraph"),
    GeneralNode<SetScriptGraph>("Ostwick.VisualScripting.SetScriptGraph"),
};

// Defined as a static member, apart from the array above, because only a member may name the
// private _container.
const Registration VariablesContainer::registered =
    GeneralNode<VariablesContainer>("Ostwick.VisualScripting.VariablesContainer")
        .Field("argumentCount", &VariablesContainer::argumentCount)
        .Range(0, MaxArguments)
        .Field("resultArgumentCount", &VariablesContainer::resultArgumentCount)
        .Range(0, MaxArguments)
        .Field("fromContainer", &VariablesContainer::fromContainer)
        .State("_container", &VariablesContainer::_container);

} // namespace
} // namespace Ostwick::VisualScripting
