#pragma once

#include "engine/graph/script_graph.h"
#include "engine/scene/scriptlet.h"

namespace Zendra {

/// Runs a graph on a scene object. The instance lives from its waking to its destruction, and listens while it is
/// enabled: from before the graph's OnEnable event until after its OnDisable event.
class Machine : public Scriptlet {
public:
    const Ref<ScriptGraphAsset>& Graph() const { return _graph; }
    /// Replaces the running instance, if there is one.
    void SetGraph(Ref<ScriptGraphAsset> graph);
    /// Absent before it wakes and without a graph.
    const GraphReference& Reference() const { return _instance; }

protected:
    Machine() = default;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static const Registration registered;

    void CreateInstance();
    void DiscardInstance();
    void Raise(MachineEvent event);

    Ref<ScriptGraphAsset> _graph;
    std::vector<Value> _instanceValues;
    GraphReference _instance;
    bool _running = false;
};

class ScriptMachine final : public Machine {};

/// The variables that the graphs of one scene object share.
class Variables final : public Component {
public:
    Ref<Dictionary> values = New<Dictionary>();
};

} // namespace Zendra
