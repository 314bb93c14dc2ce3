/*
 * Boots the engine, runs its frames and takes it down again. The constructor resets the per-boot
 * state, opens settings and content, and wraps the first scene in start-up hooks; `Step` then
 * drives the frame phases in order. One process-wide flag admits a single engine at a time.
 * `ShutDown` serves both the destructor and a failed boot, so it has to cope with a boot that
 * stopped halfway.
 */
#include "engine/engine.h"

#include "engine/content/library.h"
#include "engine/core/hooks.h"
#include "engine/core/operation.h"
#include "engine/core/random.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"
#include "engine/settings/settings.h"

#include <fmt/format.h>

namespace Zendra {
namespace {

bool running = false;

// A scene named in the options wins over the catalog's start scene. The key is checked first, so
// that the error can name the catalog and the entry at fault.
void LoadFirstScene(const EngineOptions& options) {
    const std::string key = options.firstScene.empty() ? Content::StartScene() : options.firstScene;
    if (!Content::HasKey(key)) {
        throw ContentError(fmt::format("{}: {}", (options.contentFolder / "catalog.json").string(),
                                       key.empty() ? "startScene: There is no first scene."
                                                   : fmt::format("entries: There is no scene \"{}\".", key)));
    }
    Content::LoadSceneNow(key, LoadSceneMode::Single);
}

// Both ends are included. This relies on the phases being numbered without gaps in the order they
// run.
void RunPhases(FramePhase first, FramePhase last) {
    for (auto phase = static_cast<int>(first); phase <= static_cast<int>(last); ++phase)
        RunFrameHooks(static_cast<FramePhase>(phase));
}

} // namespace

Engine::Engine(EngineOptions options) {
    // Stands outside the `try`, since a refused second engine must not shut down the first.
    if (running)
        throw InvalidOperationError("The engine is already running.");
    try {
        Boot(std::move(options));
    } catch (...) {
        // A constructor that throws gets no destructor call, so the partial boot is undone here.
        ShutDown();
        throw;
    }
}

Engine::~Engine() {
    ShutDown();
}

void Engine::Boot(EngineOptions options) {
    running = true;
    // Comes before the steps that fill per-boot state, so nothing of an earlier boot shows
    // through.
    AnyPerBoot::ResetAll();
    ResetMainThread();
    Application::Begin(options);
    if (options.seed)
        Random::Seed(*options.seed);
    if (!options.dataFolder.empty())
        Settings::Open(options.dataFolder);
    if (!options.contentFolder.empty())
        Content::Open(options.contentFolder);

    RunStartupHooks(StartupPhase::BeforeSplashScreen);
    RunStartupHooks(StartupPhase::BeforeSceneLoad);
    if (!options.contentFolder.empty())
        LoadFirstScene(options);
    RunStartupHooks(StartupPhase::AfterSceneLoad);
}

void Engine::ShutDown() {
    Application::BeginQuitting();
    // Objects go before the shutdown hooks run, and per-boot state is reset only after both.
    SceneManager::DestroyEverything();
    Operation::AbandonAll();
    RunShutdownHooks();
    // Whatever the last two steps made.
    SceneManager::DestroyEverything();
    Operation::AbandonAll();
    ResetMainThread();
    AnyPerBoot::ResetAll();
    running = false;
}

void Engine::Step(float seconds) {
    // Read once a frame: a pause that a hook begins changes the next frame, not the rest of this
    // one.
    if (Application::IsPaused()) {
        Time::BeginPausedFrame(seconds);
        RunFrameHooks(FramePhase::Input);
        return;
    }
    Time::BeginFrame(seconds);
    RunFrameHooks(FramePhase::Input);
    ComponentCalls::Run(ComponentCalls::Start);
    // The whole fixed range runs for each step that is due, so one frame may hold none or several.
    while (Time::NextFixedStep())
        RunPhases(FramePhase::FixedUpdate, FramePhase::AfterPhysics);
    RunPhases(FramePhase::Update, FramePhase::Destruction);
}

} // namespace Zendra
