#include "micro.h"

#include <nlohmann/json.hpp>

#include <array>
#include <ctime>

namespace Karvo::Bench {
namespace {

constexpr size_t textBytes = 5 << 20;
/// Below the reader's limit, with room for the array that holds the documents.
constexpr int nestingDepth = 500;

/// A 64-bit linear congruential generator, so that every run parses the same text.
class Numbers {
public:
    uint64_t Next() {
        _state = _state * 6364136223846793005u + 1442695040888963407u;
        return _state >> 33;
    }

private:
    uint64_t _state = 12345;
};

/// An array of `item`s, comma-separated, up to about 5 MB.
template <class Item>
std::string ArrayOf(Item&& item) {
    std::string built = "[";
    for (int index = 0; built.size() < textBytes; ++index) {
        if (index > 0)
            built += ", ";
        item(built, index);
    }
    return built + "]";
}

/// A server reply's mix: objects, arrays, texts, whole and fractional numbers, booleans and nulls.
std::string Records() {
    Numbers numbers;
    const auto next = [&] { return numbers.Next(); };
    return R"({"players": )" + ArrayOf([&](std::string& built, int index) {
               built += fmt::format(
                   R"({{"id": {}, "name": "Player \u00e9 {}", "score": {}, "ratio": {:.17g}, "active": {}, )"
                   R"("tags": ["rider", "bike{}", "track{}"], "best": [{}, {:.6f}, {}], )"
                   R"("stats": {{"wins": {}, "losses": {}, "time": {:.3f}}}, "ghost": null}})",
                   next(), index, next() % 100000, static_cast<double>(next()) / 3.0e7, next() % 2 ? "true" : "false",
                   next() % 8, next() % 40, next() % 1000, static_cast<double>(next() % 100000) / 1000,
                   -int(next() % 50), next() % 500, next() % 500, static_cast<double>(next() % 1000000) / 100);
           }) +
           "}";
}

/// Documents `nestingDepth` levels deep around a number; each level is an object when `objectAt(level)`.
template <class ObjectAt>
std::string Nested(ObjectAt objectAt) {
    std::string opening;
    std::string closing;
    for (int level = 0; level < nestingDepth; ++level) {
        opening += objectAt(level) ? R"({"level": )" : "[";
        closing.insert(closing.begin(), objectAt(level) ? '}' : ']');
    }
    return ArrayOf([&](std::string& built, int index) { built += fmt::format("{}{}{}", opening, index, closing); });
}

std::string Doubles() {
    Numbers numbers;
    return ArrayOf(
        [&](std::string& built, int) { built += fmt::format("{:.17g}", static_cast<double>(numbers.Next()) / 3.0e7); });
}

std::string SmallIntegers() {
    Numbers numbers;
    return ArrayOf([&](std::string& built, int) { built += fmt::format("{}", numbers.Next() % 1000); });
}

std::string LongStrings() {
    Numbers numbers;
    return ArrayOf([&](std::string& built, int) {
        built += '"';
        for (int letter = 0; letter < 1000; ++letter)
            built += static_cast<char>('a' + numbers.Next() % 26);
        built += '"';
    });
}

struct Shape {
    const char* name;
    std::string (*make)();
};

const std::array<Shape, 7> shapes = {{
    {"records", Records},
    {"nested_objects", [] { return Nested([](int) { return true; }); }},
    {"nested_arrays", [] { return Nested([](int) { return false; }); }},
    {"nested_alternately", [] { return Nested([](int level) { return level % 2 == 0; }); }},
    {"doubles", Doubles},
    {"small_integers", SmallIntegers},
    {"long_strings", LongStrings},
}};

/// Made once, the first time.
const std::string& TextOf(const Shape& shape) {
    static std::map<std::string_view, std::string> texts;
    auto [place, added] = texts.try_emplace(shape.name);
    if (added)
        place->second = shape.make();
    return place->second;
}

/// Processor time of this thread, which runs on only while it has the processor, unlike the wall clock.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// Parsing and freeing the tree, in processor time.
template <class Tree>
void Parse(benchmark::State& state, const Shape& shape) {
    const std::string& text = TextOf(shape);
    for (auto _ : state) {
        const double start = ThreadSeconds();
        {
            auto tree = Tree::parse(text);
            benchmark::DoNotOptimize(tree);
        }
        state.SetIterationTime(ThreadSeconds() - start);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

/// Our tree under the reference's interface, so that one loop times both.
struct OurTree {
    static JsonNode parse(const std::string& text) { return JsonNode::Parse(text); }
};

// Our tree and the reference's in turn for each shape, so that the two of a pair run close together.
const bool registered = [] {
    for (const Shape& shape : shapes) {
        for (const auto& [tree, parse] : {std::pair("ParseJsonIntoOurTree/", &Parse<OurTree>),
                                          std::pair("ParseJsonIntoReferenceTree/", &Parse<nlohmann::json>)}) {
            benchmark::RegisterBenchmark((tree + std::string(shape.name)).c_str(), parse, shape)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(3);
        }
    }
    return true;
}();

} // namespace

bool JsonRan() {
    return std::ranges::all_of(shapes, [](const Shape& shape) {
        return Ran(fmt::format("ParseJsonIntoOurTree/{}", shape.name)) &&
               Ran(fmt::format("ParseJsonIntoReferenceTree/{}", shape.name));
    });
}

void PrintJsonFigures() {
    const auto ratio = [](std::string_view shape) {
        return SecondsOf(fmt::format("ParseJsonIntoOurTree/{}", shape)) /
               SecondsOf(fmt::format("ParseJsonIntoReferenceTree/{}", shape));
    };
    double nested = 0;
    for (const Shape& shape : shapes) {
        if (std::string_view(shape.name).starts_with("nested"))
            nested = std::max(nested, ratio(shape.name));
    }
    Print("json_over_reference", ratio("records"));
    Print("json_nested_over_reference", nested);
}

void PrintJsonDetails() {
    for (const Shape& shape : shapes) {
        const double ours = SecondsOf(fmt::format("ParseJsonIntoOurTree/{}", shape.name));
        const double reference = SecondsOf(fmt::format("ParseJsonIntoReferenceTree/{}", shape.name));
        fmt::print(stderr, "5 MB of JSON, {}: {:.1f} ms into our tree, {:.1f} ms into the reference tree, {:.2f}\n",
                   shape.name, ours * 1e3, reference * 1e3, ours / reference);
    }
}

namespace {} // namespace
} // namespace Karvo::Bench
