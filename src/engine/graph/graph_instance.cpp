/*
 * Keeps the state of one run of a graph: its variables, and each node's data and last error.
 * Elements stand in the order of the graph's units, so a unit's `_index` finds its own. On
 * discarding, the nodes are told first, while their data still exists; then everything but the
 * machine and the object is let go.
 */
#include "engine/graph/graph_instance.h"

#include "engine/graph/machine.h"
#include "engine/scene/cloning.h"

namespace Zendra {

GraphInstance::GraphInstance(Ref<Machine> machine, Ref<ScriptGraphAsset> graph, std::vector<Value> values)
    : _machine(std::move(machine)),
      _gameObject(_machine->GetGameObject()),
      _graph(std::move(graph)),
      _values(std::move(values)) {
    // Without the copy, setting a variable would also change the dictionary that the machine holds
    // in its own values.
    At(_values, ScriptGraphAsset::VariablesSlot) = DeepCopy(At(_values, ScriptGraphAsset::VariablesSlot));
    for (const Ref<Unit>& unit : _graph->Units())
        _elements.push_back({unit->CreateData()});
}

Ref<Dictionary> GraphInstance::Variables() const {
    if (IsDestroyed())
        throw MissingReferenceError("The graph instance is gone.");
    return _values[ScriptGraphAsset::VariablesSlot].As<Ref<Dictionary>>();
}

Ref<ElementData> GraphInstance::DataOf(const Unit& unit) const {
    // After `Discard` the elements are empty, so any index is out of range and the answer is null.
    return unit._index < _elements.size() ? _elements[unit._index].data : nullptr;
}

std::exception_ptr GraphInstance::GetException(const Unit& unit) const {
    return unit._index < _elements.size() ? _elements[unit._index].error : nullptr;
}

void GraphInstance::SetException(const Unit& unit, std::exception_ptr error) {
    if (unit._index < _elements.size())
        _elements[unit._index].error = std::move(error);
}

void GraphInstance::Tell(void (Unit::*message)(const GraphReference&)) {
    const GraphReference self = this;
    const Ref<ScriptGraphAsset> graph = _graph;
    // A node's message may end the instance; `self` then tests false and the remaining nodes are
    // not told.
    for (size_t index = 0; self && index < graph->Units().size(); ++index) {
        Unit& unit = *graph->Units()[index];
        unit.Guard(self, [&] { (unit.*message)(self); });
    }
}

void GraphInstance::Discard() {
    Tell(&Unit::Uninstantiate);
    MarkDestroyed();
    // Swapped out first, so code that runs while the old elements die finds the member already
    // empty.
    std::exchange(_elements, {});
    std::exchange(_values, {});
    _graph = nullptr;
}

} // namespace Zendra
