#pragma once

#include "engine/content/content_reader.h"
#include "engine/graph/event_unit.h"

#include <array>
#include <map>

namespace Zendra {

enum class MachineEvent { OnEnable, Start, FixedUpdate, Update, OnDisable, OnDestroy };

/// An event node that the graph's own machine starts.
class MachineEventUnit : public EventUnit {
public:
    explicit MachineEventUnit(MachineEvent event) : _event(event) {}

    MachineEvent Event() const { return _event; }
    void Trigger(const GraphReference& reference) { Deliver(reference, {}, _trigger); }

private:
    void Definition() final { _trigger = ControlOutput("trigger"); }

    MachineEvent _event;
    ControlOut _trigger = nullptr;
};

/// A graph: its nodes, with their ports linked once, at load.
class ScriptGraphAsset : public Asset, public IContentReadable {
public:
    static constexpr int VariablesSlot = 0;

    ~ScriptGraphAsset() override;

    /// From what a graph file holds under "graph".
    static Ref<ScriptGraphAsset> FromJson(const JsonNode& graph, std::string name);
    /// What it was read from.
    const JsonNode& Source() const { return _source; }

    const std::vector<Ref<Unit>>& Units() const { return _units; }
    /// By its name in the graph; absent when there is none.
    Ref<Unit> FindUnit(std::string_view id) const;
    const std::vector<Ref<MachineEventUnit>>& UnitsFor(MachineEvent event) const;
    /// What may refer to scene objects, and so is kept and cloned by each machine: the variables' first values, then
    /// the literals of `ValueInputPort::instanceSlot`.
    const std::vector<Value>& InstanceValues() const { return _instanceValues; }

    void Read(ContentReader& reader, const JsonNode& json) override;

private:
    void ReleaseReferences() override;
    void ClearUnits();
    void AddUnit(ContentReader& reader, const std::string& id, const JsonNode& node);
    void ReadInput(ContentReader& reader, ValueInputPort& port, const JsonNode& input);
    /// The node of a link "node.port", and the port's key.
    std::pair<Unit&, std::string> ReadLink(ContentReader& reader, const JsonNode& link) const;

    JsonNode _source;
    std::vector<Ref<Unit>> _units;
    std::map<std::string, Ref<Unit>, std::less<>> _unitsById;
    std::array<std::vector<Ref<MachineEventUnit>>, static_cast<size_t>(MachineEvent::OnDestroy) + 1> _eventUnits;
    std::vector<Value> _instanceValues{New<Dictionary>()};
};

} // namespace Zendra
