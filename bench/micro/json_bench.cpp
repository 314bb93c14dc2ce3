#include "micro.h"

#include <nlohmann/json.hpp>

namespace Karvo::Bench {
namespace {

constexpr size_t textBytes = 5 << 20;

/// A server reply's mix: objects, arrays, texts, whole and fractional numbers, booleans and nulls.
const std::string& ProfileText() {
    static const std::string text = [] {
        std::string built = R"({"players": [)";
        uint64_t state = 12345;
        const auto next = [&] {
            state = state * 6364136223846793005u + 1442695040888963407u;
            return state >> 33;
        };
        for (int index = 0; built.size() < textBytes; ++index) {
            if (index > 0)
                built += ", ";
            built += fmt::format(
                R"({{"id": {}, "name": "Player \u00e9 {}", "score": {}, "ratio": {:.17g}, "active": {}, )"
                R"("tags": ["rider", "bike{}", "track{}"], "best": [{}, {:.6f}, {}], )"
                R"("stats": {{"wins": {}, "losses": {}, "time": {:.3f}}}, "ghost": null}})",
                next(), index, next() % 100000, static_cast<double>(next()) / 3.0e7, next() % 2 ? "true" : "false",
                next() % 8, next() % 40, next() % 1000, static_cast<double>(next() % 100000) / 1000, -int(next() % 50),
                next() % 500, next() % 500, static_cast<double>(next() % 1000000) / 100);
        }
        return built + "]}";
    }();
    return text;
}

void ParseIntoOurTree(benchmark::State& state) {
    const std::string& text = ProfileText();
    for (auto _ : state) {
        JsonNode tree = JsonNode::Parse(text);
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void ParseIntoReferenceTree(benchmark::State& state) {
    const std::string& text = ProfileText();
    for (auto _ : state) {
        nlohmann::json tree = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

BENCHMARK(ParseIntoOurTree)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(ParseIntoReferenceTree)->Unit(benchmark::kMillisecond)->Repetitions(3);

} // namespace
} // namespace Karvo::Bench
