/*
 * Builds a graph from its JSON document and keeps its nodes, the lists of event nodes and the
 * values that differ between instances. Reading takes two passes: the first creates every node and
 * defines its ports, the second fills inputs and links ports by pointer, so a link may name a node
 * that comes later. Links are raw pointers into the nodes' port lists, so the asset must hold its
 * nodes for as long as a flow uses them. Errors are raised through the reader, at the place in the
 * document it has been led to.
 */
#include "engine/graph/script_graph.h"

#include "engine/content/library.h"

#include <fmt/format.h>

namespace Zendra {
namespace {

template <class PortKind>
PortKind& FindPort(const ContentReader& reader, const Unit& unit, std::list<PortKind>& ports, std::string_view kind,
                   std::string_view key) {
    // The lists are `std::list`, whose elements never move, so a link may keep the address of the
    // port found.
    const auto found = std::ranges::find(ports, key, &Port::key);
    // The code relies on `Fail` not returning, as the end iterator must not be dereferenced.
    if (found == ports.end())
        reader.Fail(fmt::format("{} has no {} \"{}\".", unit.ToString(), kind, key));
    return *found;
}

const DocumentKind graphDocuments("graph", TypeOf<ScriptGraphAsset>());

const Registration registered[] = {
    Class<ScriptGraphAsset>("Zendra.ScriptGraphAsset"),
    Node<MachineEventUnit>("Zendra.MachineEventUnit"),
};

} // namespace

ScriptGraphAsset::~ScriptGraphAsset() {
    ClearUnits();
}

void ScriptGraphAsset::ReleaseReferences() {
    ClearUnits();
}

void ScriptGraphAsset::ClearUnits() {
    // Only the references inside the nodes are cleared; the list itself stays. Both the release
    // and the destructor come here, so a second pass over the same nodes must do no harm.
    for (const Ref<Unit>& unit : _units)
        ClearReferences(*unit);
}

Ref<ScriptGraphAsset> ScriptGraphAsset::FromJson(const JsonNode& graph, std::string name) {
    const auto asset = New<ScriptGraphAsset>();
    ContentReader reader(name);
    reader.At("graph", [&] { asset->Read(reader, graph); });
    asset->SetName(std::move(name));
    return asset;
}

Ref<Unit> ScriptGraphAsset::FindUnit(std::string_view id) const {
    const auto found = _unitsById.find(id);
    return found == _unitsById.end() ? nullptr : found->second;
}

const std::vector<Ref<MachineEventUnit>>& ScriptGraphAsset::UnitsFor(MachineEvent event) const {
    // The event's number is the index, so the array needs a place for each `MachineEvent`.
    return _eventUnits[static_cast<size_t>(event)];
}

void ScriptGraphAsset::Read(ContentReader& reader, const JsonNode& json) {
    reader.RequireKeys(json, {"type", "nodes", "variables"});
    _source = json;
    // Written by index, so this slot must exist before reading starts. Without variables in the
    // document it keeps the value it had.
    if (const auto variables = reader.Read(json, "variables", Ref<Dictionary>()))
        _instanceValues[VariablesSlot] = variables;

    reader.At("nodes", [&] {
        const JsonNode nodes = json.Find("nodes");
        // All nodes must exist with their ports before the second loop, since links may point
        // forward, backward or round in a circle.
        reader.ForEachMember(nodes, [&](const std::string& id, const JsonNode& node) { AddUnit(reader, id, node); });
        reader.ForEachMember(nodes, [&](const std::string& id, const JsonNode& node) {
            Unit& unit = *FindUnit(id);
            reader.At("inputs", [&] {
                reader.ForEachMember(node.Find("inputs"), [&](const std::string& key, const JsonNode& input) {
                    ReadInput(reader, FindPort(reader, unit, unit._valueInputs, "value input", key), input);
                });
            });
            reader.At("next", [&] {
                reader.ForEachMember(node.Find("next"), [&](const std::string& key, const JsonNode& link) {
                    ControlOutputPort& output = FindPort(reader, unit, unit._controlOutputs, "control output", key);
                    const auto [next, port] = ReadLink(reader, link);
                    output.destination = &FindPort(reader, next, next._controlInputs, "control input", port);
                });
            });
        });
    });
}

void ScriptGraphAsset::AddUnit(ContentReader& reader, const std::string& id, const JsonNode& node) {
    reader.RequireKeys(node, {"type", "settings", "inputs", "next"});
    const auto unit = reader.ReadType(node, TypeOf<Unit>()).Create().AsObject<Unit>();
    unit->_id = id;
    // The index is the node's place in `_units`, taken before it is added. Each instance lays out
    // its elements in the same order, so the two must not drift apart.
    unit->_index = _units.size();
    _units.push_back(unit);
    _unitsById.emplace(id, unit);
    reader.At("settings", [&] { reader.ReadMembers(unit, node.Find("settings")); });
    // Settings come first because they shape the ports: a Sequence with `outputCount` 3 must know
    // it before it makes its outputs.
    unit->Define();
    if (const auto event = unit.As<MachineEventUnit>())
        _eventUnits[static_cast<size_t>(event->Event())].push_back(event);
}

void ScriptGraphAsset::ReadInput(ContentReader& reader, ValueInputPort& port, const JsonNode& input) {
    // Set for links and literals alike, so a node can tell a given input from one left to its
    // default.
    port.isConnected = true;
    // An object with a "from" key is a link; anything else is read as a literal of the port's
    // type.
    if (input.IsObject() && input.Has("from")) {
        reader.RequireKeys(input, {"from"});
        const auto [unit, key] = ReadLink(reader, input["from"]);
        port.source = &FindPort(reader, unit, unit._valueOutputs, "value output", key);
        return;
    }
    const int referencesBefore = reader.ObjectReferenceCount();
    Value literal = reader.Read(input, *port.type);
    // A count that grew while reading, say from 4 to 5, means that the literal refers to a scene
    // object. Such a value cannot be a constant of the shared graph.
    if (reader.ObjectReferenceCount() == referencesBefore) {
        port.constant = std::move(literal);
    } else {
        // The slot is the size before the value is added: with 3 values present, this one gets
        // slot 3, which is where it then lands.
        port.instanceSlot = static_cast<int>(_instanceValues.size());
        _instanceValues.push_back(std::move(literal));
    }
}

std::pair<Unit&, std::string> ScriptGraphAsset::ReadLink(ContentReader& reader, const JsonNode& link) const {
    const auto text = reader.Read(link, TypeOf<std::string>()).As<std::string>();
    // Split at the first dot, so "door.open.now" means port "open.now" of node "door". A node
    // whose id contains a dot cannot be linked to.
    const size_t dot = text.find('.');
    if (dot == std::string::npos)
        reader.Fail(fmt::format(R"(Expected "node.port" but found "{}".)", text));
    const Ref<Unit> unit = FindUnit(text.substr(0, dot));
    if (!unit)
        reader.Fail(fmt::format("There is no node \"{}\".", text.substr(0, dot)));
    // The returned reference outlives the local one because `_units` also holds the node.
    return {*unit, text.substr(dot + 1)};
}

} // namespace Zendra
