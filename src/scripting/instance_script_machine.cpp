#include "scripting/instance_script_machine.h"

namespace Ostwick::VisualScripting {
namespace {

/// Marks where a graph begins or ends. Graphs do not nest, so it has no ports.
class GraphBoundary : public Unit {
    void Definition() final {}
};

class GraphInput final : public GraphBoundary {};
class GraphOutput final : public GraphBoundary {};

Ref<ScriptGraphAsset> GraphOf(std::initializer_list<std::pair<const char*, const char*>> idsAndTypes) {
    const JsonNode nodes = JsonNode::NewObject();
    for (const auto& [id, type] : idsAndTypes)
        nodes.Set(id, JsonNode::NewObject({{"type", type}}));
    return ScriptGraphAsset::FromJson(JsonNode::NewObject({{"nodes", nodes}}), "Default");
}

const Registration registered[] = {
    Node<GraphInput>("Zendra.GraphInput"),
    Node<GraphOutput>("Zendra.GraphOutput"),
    Class<InstanceScriptMachine>("Ostwick.VisualScripting.InstanceScriptMachine")
        .Method("DefaultGraph", &InstanceScriptMachine::DefaultGraph)
        .Method("ConvertToEmbed", &InstanceScriptMachine::ConvertToEmbed),
    Class<InstanceScriptGraphAsset>("Ostwick.VisualScripting.InstanceScriptGraphAsset")
        .Method("DefaultGraph", &InstanceScriptGraphAsset::DefaultGraph),
};

} // namespace

Ref<ScriptGraphAsset> InstanceScriptMachine::DefaultGraph() {
    return GraphOf({{"start", "Zendra.Start"}, {"update", "Zendra.Update"}});
}

Ref<ScriptGraphAsset> InstanceScriptGraphAsset::DefaultGraph() {
    return GraphOf({{"input", "Zendra.GraphInput"}, {"output", "Zendra.GraphOutput"}});
}

void InstanceScriptMachine::ConvertToEmbed() {
    SetGraph(ScriptGraphAsset::FromJson(Graph()->Source(), Graph()->Name()));
}

void InstanceScriptMachine::Awake() {
    Log::Info(Format("InstanceScriptMachine > Awake : gameObject = {0}", GetGameObject()));
    Machine::Awake();
}

void InstanceScriptMachine::OnEnable() {
    Log::Info(Format("InstanceScriptMachine > OnEnable : gameObject = {0}", GetGameObject()));
    Machine::OnEnable();
}

void InstanceScriptMachine::Start() {
    Log::Info(Format("InstanceScriptMachine > Start : gameObject = {0}", GetGameObject()));
    Machine::Start();
}

} // namespace Ostwick::VisualScripting
