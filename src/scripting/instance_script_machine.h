#pragma once

#include "foundation/prelude.h"

namespace Ostwick::VisualScripting {

/// A graph machine that logs the steps of its life.
class InstanceScriptMachine final : public Machine, public ISerializationListener {
public:
    /// A graph of a start and an update event.
    static Ref<ScriptGraphAsset> DefaultGraph();
    /// Replaces the shared graph asset by a copy of its own.
    void ConvertToEmbed();

private:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnBeforeSerialize() override { Log::Info("InstanceScriptMachine > OnBeforeSerialize"); }
    void OnAfterSerialize() override { Log::Info("InstanceScriptMachine > OnAfterSerialize"); }
    void OnBeforeDeserialize() override { Log::Info("InstanceScriptMachine > OnBeforeDeserialize"); }
    void OnAfterDeserialize() override { Log::Info("InstanceScriptMachine > OnAfterDeserialize"); }
};

class InstanceScriptGraphAsset final : public ScriptGraphAsset {
public:
    /// A graph of an input and an output node.
    static Ref<ScriptGraphAsset> DefaultGraph();
};

} // namespace Ostwick::VisualScripting
