#pragma once

#include "engine/scene/game_object.h"

namespace Zendra {

class Machine;
class ScriptGraphAsset;
class Unit;

/// What a node keeps for one graph instance. It is dropped when the instance goes.
class ElementData : public Object {};

/// One running copy of a graph. When its machine drops it, it lets go of all that it held but its identity.
class GraphInstance final : public Object {
public:
    /// `values` are the machine's own `ScriptGraphAsset::InstanceValues`.
    GraphInstance(Ref<Machine> machine, Ref<ScriptGraphAsset> graph, std::vector<Value> values);

    /// These two still answer when the instance is gone, perhaps with a destroyed object.
    const Ref<Machine>& GetMachine() const { return _machine; }
    const Ref<GameObject>& GetGameObject() const { return _gameObject; }

    Ref<Dictionary> Variables() const;
    /// Absent when the node keeps none or the instance is gone.
    template <class Data>
    Ref<Data> GetData(const Unit& unit) const {
        return DataOf(unit).template As<Data>();
    }

    /// The last failure of a node in this instance; null when there was none.
    std::exception_ptr GetException(const Unit& unit) const;
    void SetException(const Unit& unit, std::exception_ptr error);

private:
    friend class Flow;
    friend class Machine;

    struct Element {
        Ref<ElementData> data;
        std::exception_ptr error;
    };

    Ref<ElementData> DataOf(const Unit& unit) const;
    /// Tells every node, in the graph's order. A failure is reported at its node.
    void Tell(void (Unit::*message)(const Ref<GraphInstance>&));
    void Discard();

    Ref<Machine> _machine;
    Ref<GameObject> _gameObject;
    Ref<ScriptGraphAsset> _graph;
    std::vector<Value> _values;
    std::vector<Element> _elements;
};

/// Tests false once the instance is gone; a flow started on it then does nothing.
using GraphReference = Ref<GraphInstance>;

} // namespace Zendra
