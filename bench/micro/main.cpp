// Small benchmarks, each a ratio of two measurements taken side by side in this one run. Prints "name value" lines.

#include "engine/engine.h"
#include "micro.h"

namespace Karvo::Bench {
namespace {

/// Keeps the fastest repetition of each benchmark, and shows nothing.
class Collector final : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Repetitions also report aggregates such as the mean, which are not measurements of
            // their own. Failed runs are dropped too, so a benchmark that fails each time counts
            // as one that did not run.
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
                continue;
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            // Repetitions add "/repeats:N" to the name.
            std::string name = run.benchmark_name();
            // "FlowThroughNodes/101/repeats:3" becomes "FlowThroughNodes/101". The cut also takes
            // the "/manual_time" that follows in the JSON benchmarks' names; a name without the
            // mark stays whole.
            name = name.substr(0, name.find("/repeats:"));
            const auto [place, added] = _seconds.try_emplace(name, seconds);
            if (!added)
                place->second = std::min(place->second, seconds);
        }
    }

    std::map<std::string, double> _seconds;
};

// Both point at locals of main, set before the benchmarks run. The functions below use them
// unchecked, so they may be called only between that point and the end of main's try block.
Collector* collector = nullptr;
Engine* engine = nullptr;

} // namespace

void Print(std::string_view name, double value) {
    fmt::print("{} {:.3g}\n", name, value);
}

void StepEngine() {
    engine->Step(1.0f / 60);
}

bool Ran(const std::string& name) {
    return collector->_seconds.contains(name);
}

// Throws for a name with no kept result, so callers ask Ran first when a filter may be in use.
double SecondsOf(const std::string& name) {
    const auto found = collector->_seconds.find(name);
    if (found == collector->_seconds.end())
        throw InvalidOperationError(fmt::format("The benchmark \"{}\" did not run.", name));
    return found->second;
}

} // namespace Karvo::Bench

int main(int argc, char** argv) {
    using namespace Karvo::Bench;
    try {
        benchmark::Initialize(&argc, argv);
        Zendra::Engine booted({});
        Collector collecting;
        engine = &booted;
        collector = &collecting;
        benchmark::RunSpecifiedBenchmarks(&collecting);
        benchmark::Shutdown();

        // A filter runs only some benchmarks; each figure is printed when all that it needs ran.
        const bool graph = Ran("FlowThroughNodes/101") && Ran("FlowThroughNodes/1") && Ran("FunctionCall");
        const bool json = JsonRan();
        const bool merge = Ran("MergeItems/100000") && Ran("MergeItems/1000");
        // The difference cancels the fixed cost of sending the event: 2100 ns for 101 nodes and
        // 100 ns for one give 20 ns a node. The 0 is never printed, as both uses depend on the
        // same flag.
        const double perNode = graph ? (SecondsOf("FlowThroughNodes/101") - SecondsOf("FlowThroughNodes/1")) / 100 : 0;
        if (graph)
            Print("graph_node_over_call", perNode / SecondsOf("FunctionCall"));
        if (json)
            PrintJsonFigures();
        // Cost per item at the large size over that at the small one, so 1 means linear growth: 50
        // ms and 0.4 ms are 500 ns and 400 ns an item, giving 1.25.
        if (merge)
            Print("merge_scaling", (SecondsOf("MergeItems/100000") / 100'000) / (SecondsOf("MergeItems/1000") / 1'000));
        if (graph)
            fmt::print(stderr, "a node in a flow: {:.1f} ns; a std::function call: {:.2f} ns\n", perNode * 1e9,
                       SecondsOf("FunctionCall") * 1e9);
        if (json)
            PrintJsonDetails();
        if (merge)
            fmt::print(stderr, "merging: {:.0f} ns an item of 1,000, {:.0f} ns an item of 100,000\n",
                       SecondsOf("MergeItems/1000") / 1'000 * 1e9, SecondsOf("MergeItems/100000") / 100'000 * 1e9);
        return 0;
    } catch (...) {
        fmt::print(stderr, "{}\n", Zendra::ErrorMessage());
        return 1;
    }
}
