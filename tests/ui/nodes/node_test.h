#pragma once

#include "foundation/prelude.h"
#include "support/reading_passes.h"
#include "support/ui_test.h"

namespace Ostwick::UI {

/// Runs graphs in which the event "enter" enters the node "node". Its argument is "enter.argument_0".
class NodeTest : public Testing::UiTest {
protected:
    /// `node` is what stands between the braces of that node. Its outputs may lead to "log.enter", which logs `shown`:
    /// an output of the node or, when empty, "fired".
    static std::string Graph(std::string_view node, std::string_view shown = {},
                             std::string_view entrance = "node.enter") {
        return WithNode(Format(R"("node": {{{0}}})", node), shown, entrance);
    }

    /// As `Graph`, for the node of this type with its inputs read through passes (see `ReadingThroughPasses`).
    static std::string PassingGraph(std::string_view type,
                                    const std::vector<std::pair<std::string, std::string>>& inputs,
                                    std::string_view shown = {}, std::string_view entrance = "node.enter") {
        return WithNode(Testing::ReadingThroughPasses(type, inputs), shown, entrance);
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

private:
    /// The graph of these nodes, among them "node", with "log" and "enter".
    static std::string WithNode(std::string_view nodes, std::string_view shown, std::string_view entrance) {
        const std::string value = shown.empty() ? R"("fired")" : Format(R"({{"from": "node.{0}"}})", shown);
        const std::string next = entrance.empty() ? "" : Format(R"("trigger": "{0}")", entrance);
        return Format(R"({{{0}, "log": {{"type": "Test.Log", "inputs": {{"value": {1}}}}},
            "enter": {{"type": "Zendra.CustomEvent", "settings": {{"argumentCount": 1}}, "inputs": {{"name": "enter"}},
                      "next": {{{2}}}}}}})",
                      nodes, value, next);
    }
};

} // namespace Ostwick::UI
