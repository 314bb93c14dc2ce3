/*
 * Keeps the application's run state in one State for each boot: options, frame rate target, pause
 * and the two stages of leaving. Quit only records an exit code for ExitCode to report, while
 * BeginQuitting marks the shutdown itself and tells the components.
 */
#include "engine/scene/application.h"

#include "engine/core/hooks.h"
#include "engine/scene/component.h"

#include <sys/utsname.h>

#include <fmt/format.h>

namespace Zendra::Application {
namespace {

struct State {
    EngineOptions options;
    std::optional<int> exitCode;
    int targetFrameRate = -1;
    bool paused = false;
    bool quitting = false;
};

PerBoot<State> state;

bool IsHeadless() {
    return state->options.headless;
}

const auto registered = StaticClass("Zendra.Application")
                            .Property("isHeadless", &IsHeadless)
                            .Property("targetFrameRate", &TargetFrameRate, &SetTargetFrameRate)
                            .Property("deviceModel", &DeviceModel);

} // namespace

const EngineOptions& Options() {
    return state->options;
}

std::string DeviceModel() {
    utsname system{};
    // uname returns 0 on success; the text is then the system and the hardware, such as "Linux
    // x86_64".
    return uname(&system) == 0 ? fmt::format("{} {}", system.sysname, system.machine) : "Unknown";
}

bool IsDevelopmentBuild() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

int TargetFrameRate() {
    return state->targetFrameRate;
}

void SetTargetFrameRate(int rate) {
    state->targetFrameRate = rate;
}

bool IsPaused() {
    return state->paused;
}

void SetPaused(bool paused) {
    // The new value is stored before the components hear of it, so IsPaused agrees inside their
    // handlers. Setting the same value again calls none of them.
    if (std::exchange(state->paused, paused) != paused)
        ComponentCalls::ApplicationPause(paused);
}

void Quit(int exitCode) {
    if (!state->exitCode)
        state->exitCode = exitCode;
}

std::optional<int> ExitCode() {
    return state->exitCode;
}

bool IsQuitting() {
    return state->quitting;
}

void Begin(EngineOptions options) {
    state->options = std::move(options);
}

void BeginQuitting() {
    // Set first, so that IsQuitting is true in the handlers.
    state->quitting = true;
    ComponentCalls::ApplicationQuit();
}

} // namespace Zendra::Application
