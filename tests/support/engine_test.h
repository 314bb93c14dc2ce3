#pragma once

#include "engine/engine.h"
#include "engine/zendra.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Zendra::Testing {

/// Runs the real engine, headless, on content that the test writes. It is booted with an empty scene when a test
/// begins. An error or an exception in the log fails the test unless `TakeFailures` collected it.
///
/// Test graphs have two more nodes: "Test.Log" (enter, value; exit) logs its value's text, and "Test.Fail" (enter;
/// exit) raises an InvalidOperationError.
class EngineTest : public testing::Test {
protected:
    static constexpr float FrameSeconds = 1.0f / 60;

    EngineTest();
    ~EngineTest() override;

    /// Shuts down and boots again, with the same content and data folders.
    void Reboot();
    void ShutDown() { _engine.reset(); }

    void Step(int frames = 1);
    void StepSeconds(float seconds);
    /// Steps until `done` holds, and tells whether it did. Slow frames take real time, for peers on other threads.
    [[nodiscard]] bool StepUntil(const std::function<bool()>& done, int maxFrames = 10'000);
    /// Steps until the task has ended; gives its result or raises its failure.
    template <class Awaited>
    auto Finish(Awaited task) {
        EXPECT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
        return task.GetResult();
    }

    /// Writes a content file and lists it in the catalog.
    void AddContent(const std::string& key, std::string_view bytes, std::string_view extension = ".json");
    /// Loads the objects of a scene file, given as its array, beside those already there.
    Ref<Scene> LoadScene(std::string_view objects);
    /// Loads one object of a scene file.
    Ref<GameObject> Spawn(std::string_view object);
    /// Puts a machine with these "nodes" on `host`, or on a new object. Its Start event comes with the next step.
    Ref<ScriptMachine> RunGraph(std::string_view nodes, Ref<GameObject> host = nullptr);

    /// The texts logged since the last call.
    std::vector<std::string> TakeInfos() { return Take(Log::Level::Info, Log::Level::Info); }
    std::vector<std::string> TakeWarnings() { return Take(Log::Level::Warning, Log::Level::Warning); }
    /// Errors and exceptions.
    std::vector<std::string> TakeFailures() { return Take(Log::Level::Error, Log::Level::Exception); }

    const std::filesystem::path& ContentFolder() const { return _content.Path(); }
    const std::filesystem::path& DataFolder() const { return _data.Path(); }

private:
    std::vector<std::string> Take(Log::Level from, Log::Level to);
    void WriteCatalog();

    TempFolder _content;
    TempFolder _data;
    JsonNode _entries = JsonNode::NewObject();
    int _sceneCount = 0;
    std::mutex _logMutex;
    std::vector<std::pair<Log::Level, std::string>> _log;
    std::optional<Engine> _engine;
};

} // namespace Zendra::Testing
