/*
 * Times the merging of a reply full of new items into an empty data tree, at two sizes a
 * hundredfold apart, from which main works out how the cost per item grows. Parsing the reply and
 * making the tree happen while the clock is paused.
 */
#include "dataitems/tree/client_data.h"
#include "micro.h"

namespace Karvo::Bench {
namespace {

using Ostwick::DataItemSystem::ClientData;

/// A reply that brings `count` new items into one bag.
std::string ReplyText(int count) {
    std::string text = R"({"meta": {"data": {"Bag": {"type": "Bag")";
    for (int index = 0; index < count; ++index)
        text += fmt::format(R"(, "item{0}": {{"type": "Item", "count": {0}, "name": "Item {0}"}})", index);
    // Closes the bag, "data", "meta" and the outermost object, in that order.
    return text + "}}}}";
}

void MergeItems(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string text = ReplyText(count);
    for (auto _ : state) {
        state.PauseTiming();
        const JsonNode reply = JsonNode::Parse(text);
        auto root = New<ClientData>("", nullptr);
        state.ResumeTiming();
        root->DeserializeOwner(reply);
        state.PauseTiming();
        // Items count from 0, so for 1,000 the last is item999.
        if (!root->GetItemDataByKeyPath(fmt::format("Bag.item{}", count - 1)))
            state.SkipWithError("The last item was not merged.");
        root = nullptr;
        StepEngine();
        state.ResumeTiming();
    }
}

BENCHMARK(MergeItems)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Repetitions(3);

} // namespace
} // namespace Karvo::Bench
