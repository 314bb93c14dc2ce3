/*
 * Times a custom event that passes through a chain of graph nodes, and beside it a plain
 * std::function call that does the same work, adding one to a shared counter. The chain is
 * described as JSON, loaded into a script machine on a fresh object, and given one engine frame
 * before the timed loop starts.
 */
#include "micro.h"

namespace Karvo::Bench {
namespace {

int ticks = 0;

/// The least a node can do.
class TickNode final : public Unit {
    void Definition() override {
        Action("enter", "exit", [](Flow&) { ++ticks; });
    }
};

const Registration registered = Node<TickNode>("Bench.Tick");

/// A custom event "go" that runs through a chain of `count` ticks.
Ref<GameObject> ChainOfTicks(int count) {
    JsonNode nodes = JsonNode::Parse(R"({"go": {"type": "Zendra.CustomEvent", "inputs": {"name": "go"},
        "next": {"trigger": "tick0.enter"}}})");
    for (int index = 0; index < count; ++index) {
        JsonNode tick = JsonNode::NewObject({{"type", "Bench.Tick"}});
        // The last tick gets no "next", which ends the flow: with a count of 2, tick0 leads to
        // tick1.enter and tick1 leads nowhere.
        if (index + 1 < count)
            tick.Set("next", JsonNode::NewObject({{"exit", fmt::format("tick{}.enter", index + 1)}}));
        nodes.Set(fmt::format("tick{}", index), tick);
    }
    const auto machine = New<ScriptMachine>();
    machine->SetGraph(ScriptGraphAsset::FromJson(JsonNode::NewObject({{"nodes", nodes}}), "chain"));
    const Ref<GameObject> host = GameObject::Create("Chain");
    host->Attach(machine);
    StepEngine();
    return host;
}

void FlowThroughNodes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Ref<GameObject> host = ChainOfTicks(count);
    // The counter outlives a run, so what earlier repetitions or the other benchmark left in it
    // would upset the check below.
    ticks = 0;
    for (auto _ : state)
        SendCustomEvent(host, "go");
    // With 101 nodes and 10 iterations, 1010 ticks are due.
    if (ticks != count * static_cast<int>(state.iterations()))
        state.SkipWithError("The flow did not run through every node.");
    DestroyImmediate(host);
}

void FunctionCall(benchmark::State& state) {
    std::function<void()> tick = [] { ++ticks; };
    for (auto _ : state) {
        // Hidden from the optimiser, so that the call is a real indirect one.
        benchmark::DoNotOptimize(tick);
        tick();
    }
}

BENCHMARK(FlowThroughNodes)->Arg(1)->Arg(101)->Repetitions(3);
BENCHMARK(FunctionCall)->Repetitions(3);

} // namespace
} // namespace Karvo::Bench
