/*
 * Sets up and tears down the one engine that the fuzz targets share, and ends the process when a
 * check fails. The constructor writes a minimal content folder under a fresh temporary root and
 * only then boots the engine on it; the destructor goes the other way. Engine state carries over
 * from one input to the next, since Get() returns the same object each time.
 */
#include "support/fuzz_engine.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace Karvo::Fuzzing {
namespace {

std::filesystem::path NewFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "karvo-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` holds the real path afterwards.
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    return pattern;
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Require(out.good(), "a content file could be written");
}

} // namespace

FuzzEngine& FuzzEngine::Get() {
    static FuzzEngine engine;
    return engine;
}

FuzzEngine::FuzzEngine() : _root(NewFolder()), _content(_root / "content") {
    const bool shown = std::getenv("KARVO_FUZZ_LOG") != nullptr;
    Log::SetSink([shown](const Log::Entry& entry) {
        if (shown)
            std::fprintf(stderr, "%s\n", entry.text.c_str());
    });
    std::filesystem::create_directories(_content);
    std::filesystem::create_directories(_root / "data");
    WriteFile(_content / "Empty.json", R"({"scene": []})");
    WriteFile(_content / "catalog.json", R"({"startScene": "Empty", "entries": {"Empty": "Empty.json"}})");
    _engine.emplace(EngineOptions{.contentFolder = _content, .dataFolder = _root / "data", .seed = 1});
}

FuzzEngine::~FuzzEngine() {
    // The engine must go before its folders do; left to member destruction, it would outlive them.
    _engine.reset();
    Log::SetSink(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(_root, ignored);
}

void FuzzEngine::Step(int frames) {
    for (int frame = 0; frame < frames; ++frame)
        _engine->Step(FrameSeconds);
}

void FuzzEngine::AddContent(const std::string& key, std::string_view bytes, std::string_view extension) {
    const std::filesystem::path file = _content / (key + std::string(extension));
    WriteFile(file, bytes);
    Content::AddFile(key, file);
}

Ref<GameObject> FuzzEngine::Spawn(std::string_view object) {
    ContentReader reader("object");
    const auto roots = reader.ReadScene(JsonNode::NewArray({JsonNode::Parse(object)}));
    SceneManager::ActiveScene()->Adopt(roots);
    return roots.front();
}

// Aborts instead of throwing, so that no catch in a target can hide the failure.
void Require(bool holds, std::string_view what) {
    if (!holds) {
        std::fprintf(stderr, "Unsound: %.*s does not hold.\n", static_cast<int>(what.size()), what.data());
        std::abort();
    }
}

} // namespace Karvo::Fuzzing
