/*
 * Boots an engine for each test on a temporary content folder and drives it frame by frame at a
 * fixed step. Content that a test adds is written to the folder and listed in `_entries`, from
 * which each boot writes its catalog. A log sink gathers entries under `_logMutex`; the `Take`
 * calls remove them by level, and the destructor fails the test over failures still left.
 */
#include "support/engine_test.h"

#include <thread>

namespace Zendra::Testing {
namespace {

class LogNode final : public Unit {
    void Definition() override {
        auto value = ValueInput<Value>("value");
        Action("enter", "exit", [=](Flow& flow) { Log::Info(flow.Get(value).ToString()); });
    }
};

class FailNode final : public Unit {
    void Definition() override {
        Action("enter", "exit", [](Flow&) { throw InvalidOperationError("The test node failed."); });
    }
};

const Registration registered[] = {Node<LogNode>("Test.Log"), Node<FailNode>("Test.Fail")};

} // namespace

EngineTest::EngineTest() {
    Log::SetSink([this](const Log::Entry& entry) {
        const std::scoped_lock lock(_logMutex);
        _log.emplace_back(entry.level, entry.text);
    });
    // The catalog names "Empty" as its start scene, so this entry has to be there before the first
    // boot.
    AddContent("Empty", R"({"scene": []})");
    Reboot();
}

EngineTest::~EngineTest() {
    // The engine stops while the sink is still set, so failures logged during the shutdown also
    // count in the check below.
    ShutDown();
    Log::SetSink(nullptr);
    EXPECT_THAT(TakeFailures(), testing::IsEmpty()) << "The log holds failures that the test did not expect.";
}

void EngineTest::Reboot() {
    ShutDown();
    WriteCatalog();
    _engine.emplace(EngineOptions{.contentFolder = ContentFolder(), .dataFolder = DataFolder(), .seed = 1});
}

void EngineTest::Step(int frames) {
    for (int frame = 0; frame < frames; ++frame)
        _engine.value().Step(FrameSeconds);
}

void EngineTest::StepSeconds(float seconds) {
    // Rounds, because the float quotient can fall just short of a whole number: 0.5 seconds are 30
    // frames, not 29.
    Step(Math::RoundToInt(seconds / FrameSeconds));
}

bool EngineTest::StepUntil(const std::function<bool()>& done, int maxFrames) {
    constexpr int quickFrames = 20;
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done())
            return true;
        // Frames 0 to 19 run without a pause; each later one sleeps at least a millisecond, so the
        // default limit of 10,000 frames gives other threads about ten seconds.
        if (frame >= quickFrames)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Step();
    }
    // The last step may have fulfilled it, so it is asked once more.
    return done();
}

void EngineTest::WriteCatalog() {
    _content.Write("catalog.json", JsonNode::NewObject({{"startScene", "Empty"}, {"entries", _entries}}).ToString());
}

void EngineTest::AddContent(const std::string& key, std::string_view bytes, std::string_view extension) {
    const std::string name = key + std::string(extension);
    _content.Write(name, bytes);
    _entries.Set(key, name);
    // A running engine is told of the file directly, as the catalog is only written at a boot.
    // Without an engine, the entry waits in `_entries` for the next `Reboot`.
    if (_engine)
        Content::AddFile(key, ContentFolder() / name);
}

Ref<Scene> EngineTest::LoadScene(std::string_view objects) {
    // The counter gives "Scene1", "Scene2" and so on, so one load does not replace the content of
    // an earlier one.
    const std::string key = fmt::format("Scene{}", ++_sceneCount);
    AddContent(key, fmt::format(R"({{"scene": {}}})", objects));
    return Content::LoadSceneNow(key, LoadSceneMode::Additive);
}

Ref<GameObject> EngineTest::Spawn(std::string_view object) {
    // Read apart from its scene, so that it is still known should it move or destroy itself on waking.
    ContentReader reader("object");
    const auto roots = reader.ReadScene(JsonNode::NewArray({JsonNode::Parse(object)}));
    SceneManager::ActiveScene()->Adopt(roots);
    return roots.front();
}

Ref<ScriptMachine> EngineTest::RunGraph(std::string_view nodes, Ref<GameObject> host) {
    const auto machine = New<ScriptMachine>();
    machine->SetGraph(ScriptGraphAsset::FromJson(JsonNode::NewObject({{"nodes", JsonNode::Parse(nodes)}}), "graph"));
    (host ? host : GameObject::Create("Graph"))->Attach(machine);
    return machine;
}

std::vector<std::string> EngineTest::Take(Log::Level from, Log::Level to) {
    const std::scoped_lock lock(_logMutex);
    std::vector<std::string> taken;
    // The predicate also collects, so matches leave the log in the order they came, while entries
    // of other levels stay for their own call.
    std::erase_if(_log, [&](const auto& entry) {
        const bool wanted = entry.first >= from && entry.first <= to;
        if (wanted)
            taken.push_back(entry.second);
        return wanted;
    });
    return taken;
}

} // namespace Zendra::Testing
