/*
 * Ties a graph instance to the life of a scene component and turns the component's callbacks into
 * graph events. Waking creates the instance, enabling and disabling switch its nodes' listening,
 * and destruction raises a last event before dropping it. Replacing the graph discards the old
 * instance before the new one is made, so `_instance` is always a run of `_graph`.
 */
#include "engine/graph/machine.h"

#include "engine/core/log.h"

namespace Zendra {
namespace {

const Registration registeredComponents[] = {
    Class<ScriptMachine>("Zendra.ScriptMachine"),
    Class<Variables>("Zendra.Variables").Field("values", &Variables::values),
};

} // namespace

const Registration Machine::registered = Class<Machine>("Zendra.Machine")
                                             .StoredProperty("graph", &Machine::Graph, &Machine::SetGraph)
                                             .Field("_instanceValues", &Machine::_instanceValues)
                                             .State("_graph", &Machine::_graph);

void Machine::SetGraph(Ref<ScriptGraphAsset> graph) {
    RequireAlive();
    DiscardInstance();
    _graph = std::move(graph);
    _instanceValues = _graph ? _graph->InstanceValues() : std::vector<Value>();
    CreateInstance();
}

void Machine::CreateInstance() {
    // Before waking, `SetGraph` only stores the graph and its values, and `Awake` makes the
    // instance.
    if (!_graph || !_running || _instance)
        return;
    _instance = New<GraphInstance>(this, _graph, _instanceValues);
    // A graph swapped in on an enabled machine gets no `OnEnable` call, so its nodes must start
    // listening here.
    if (IsActiveAndEnabled())
        _instance->Tell(&Unit::StartListening);
}

void Machine::DiscardInstance() {
    // `_instance` is null before the nodes are told, so a node that calls back into the machine
    // cannot discard the same instance twice.
    if (const GraphReference instance = std::exchange(_instance, nullptr)) {
        instance->Tell(&Unit::StopListening);
        instance->Discard();
    }
}

void Machine::Raise(MachineEvent event) {
    if (!_instance || _graph->UnitsFor(event).empty())
        return;
    // A triggered node may replace the graph. The local references keep the old instance and the
    // list being walked alive until the loop ends.
    const GraphReference instance = _instance;
    const Ref<ScriptGraphAsset> graph = _graph;
    for (const Ref<MachineEventUnit>& unit : graph->UnitsFor(event))
        Log::Guard(instance->GetGameObject(), [&] { unit->Trigger(instance); });
}

void Machine::Awake() {
    _running = true;
    CreateInstance();
}

void Machine::OnEnable() {
    if (_instance)
        _instance->Tell(&Unit::StartListening);
    Raise(MachineEvent::OnEnable);
}

void Machine::Start() {
    Raise(MachineEvent::Start);
}

void Machine::FixedUpdate() {
    Raise(MachineEvent::FixedUpdate);
}

void Machine::Update() {
    Raise(MachineEvent::Update);
}

void Machine::OnDisable() {
    Raise(MachineEvent::OnDisable);
    // The event may have enabled it again.
    if (_instance && !IsActiveAndEnabled())
        _instance->Tell(&Unit::StopListening);
}

void Machine::OnDestroy() {
    Raise(MachineEvent::OnDestroy);
    // Cleared before the discard, so a node that sets a graph while being told to stop cannot
    // create a new instance.
    _running = false;
    DiscardInstance();
}

} // namespace Zendra
