#pragma once

#include "engine/engine.h"
#include "foundation/prelude.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

/// What every fuzz target defines: one run of the code under test on one input. It returns 0; a fault ends the process.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace Karvo::Fuzzing {

/// The real engine, booted headless once for the whole process on an empty start scene, with content and data folders
/// of its own that go with it. The log is dropped unless KARVO_FUZZ_LOG is set, when it goes to the standard error.
class FuzzEngine {
public:
    static constexpr float FrameSeconds = 1.0f / 60;

    static FuzzEngine& Get();
    FuzzEngine(const FuzzEngine&) = delete;
    FuzzEngine& operator=(const FuzzEngine&) = delete;
    ~FuzzEngine();

    void Step(int frames = 1);
    /// Writes a content file and lists it under `key`, in place of what the key named before.
    void AddContent(const std::string& key, std::string_view bytes, std::string_view extension = ".json");
    /// Reads one object as a scene file holds it, and puts it in the active scene.
    Ref<GameObject> Spawn(std::string_view object);

    const std::filesystem::path& ContentFolder() const { return _content; }

private:
    FuzzEngine();

    std::filesystem::path _root;
    std::filesystem::path _content;
    std::optional<Engine> _engine;
};

/// The input as text, bytes as they are.
inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Splits `text` at the first `separator`: the part before it, and the rest (empty when there is none).
inline std::pair<std::string_view, std::string_view> SplitAt(std::string_view text, std::string_view separator) {
    const size_t at = text.find(separator);
    if (at == std::string_view::npos)
        return {text, {}};
    return {text.substr(0, at), text.substr(at + separator.size())};
}

/// Ends the process with the message when a property of sound behaviour does not hold.
void Require(bool holds, std::string_view what);

} // namespace Karvo::Fuzzing
