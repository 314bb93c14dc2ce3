#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Zendra {

struct EngineOptions {
    /// Holds catalog.json. Empty boots without content.
    std::filesystem::path contentFolder;
    /// Stored settings and the download cache.
    std::filesystem::path dataFolder;
    /// Empty takes the catalog's start scene.
    std::string firstScene;
    std::optional<uint64_t> seed;
    /// No window and no sound device.
    bool headless = true;
};

namespace Application {

const EngineOptions& Options();
std::string DeviceModel();
/// False in the release build.
bool IsDevelopmentBuild();

/// Frames a second that the window aims at; -1 leaves it to the display.
int TargetFrameRate();
void SetTargetFrameRate(int rate);

bool IsPaused();
/// Tells the components. A paused application runs only the input phase of a frame, and its clocks stand still.
void SetPaused(bool paused);

/// Asks for this frame to be the last. The first code counts.
void Quit(int exitCode = 0);
/// Empty until `Quit`.
std::optional<int> ExitCode();
/// The shutdown has begun.
bool IsQuitting();

// For the engine's boot and shutdown.
void Begin(EngineOptions options);
void BeginQuitting();

} // namespace Application
} // namespace Zendra
