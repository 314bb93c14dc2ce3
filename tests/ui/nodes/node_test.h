#pragma once

#include "foundation/prelude.h"
#include "support/ui_test.h"

namespace Ostwick::UI {

/// Runs graphs in which the event "enter" enters the node "node". Its argument is "enter.argument_0".
class NodeTest : public Testing::UiTest {
protected:
    /// `node` is what stands between the braces of that node. Its outputs may lead to "log.enter", which logs `shown`:
    /// an output of the node or, when empty, "fired".
    static std::string Graph(std::string_view node, std::string_view shown = {},
                             std::string_view entrance = "node.enter") {
        const std::string value = shown.empty() ? R"("fired")" : Format(R"({{"from": "node.{0}"}})", shown);
        const std::string next = entrance.empty() ? "" : Format(R"("trigger": "{0}")", entrance);
        return Format(R"({{"node": {{{0}}}, "log": {{"type": "Test.Log", "inputs": {{"value": {1}}}}},
            "enter": {{"type": "Zendra.CustomEvent", "settings": {{"argumentCount": 1}}, "inputs": {{"name": "enter"}},
                      "next": {{{2}}}}}}})",
                      node, value, next);
    }

    /// For a node without control ports: the event logs one of its outputs.
    static std::string ReadGraph(std::string_view node, std::string_view shown) {
        return Graph(node, shown, "log.enter");
    }

    static void Enter(const Ref<Component>& machine, const Value& argument = {}) {
        SendCustomEvent(machine->GetGameObject(), "enter", {argument});
    }

    /// Runs a graph on an object of its own, and enters it.
    Ref<ScriptMachine> RunAndEnter(std::string_view nodes, const Value& argument = {}) {
        const auto machine = RunGraph(nodes);
        Enter(machine, argument);
        return machine;
    }
};

} // namespace Ostwick::UI
