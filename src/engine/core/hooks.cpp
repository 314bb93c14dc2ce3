/*
 * Keeps the functions that run at startup, in each frame and at shutdown, and the chain of
 * per-boot variables. Hook constructors fill one list per phase, which the Run functions walk. A
 * PerBoot joins the chain on first use, and ResetAll takes the chain apart from its newest end.
 */
#include "engine/core/hooks.h"

#include "engine/core/log.h"

#include <algorithm>
#include <array>
#include <vector>

namespace Zendra {
namespace {

class HookList {
public:
    void Add(HookFunction function, int order) {
        // Equal orders run in the order they were added, as a new hook goes behind its equals.
        _hooks.insert(std::ranges::upper_bound(_hooks, order, {}, &Hook::order), {function, order});
    }
    void Run() const {
        for (const Hook& hook : _hooks)
            Log::Guard(nullptr, hook.function);
    }

private:
    struct Hook {
        HookFunction function;
        int order;
    };
    std::vector<Hook> _hooks;
};

// Constant-initialised, so hooks may be added from any static constructor.
constinit std::array<HookList, static_cast<size_t>(StartupPhase::AfterSceneLoad) + 1> startupHooks;
// Sized by the last enumerator, so a phase added after it must take its place here.
constinit std::array<HookList, static_cast<size_t>(FramePhase::Destruction) + 1> frameHooks;
constinit HookList shutdownHooks;
constinit AnyPerBoot* newestVariable = nullptr;

} // namespace

StartupHook::StartupHook(StartupPhase phase, HookFunction function, int order) {
    startupHooks[static_cast<size_t>(phase)].Add(function, order);
}

FrameHook::FrameHook(FramePhase phase, HookFunction function, int order) {
    frameHooks[static_cast<size_t>(phase)].Add(function, order);
}

ShutdownHook::ShutdownHook(HookFunction function, int order) {
    shutdownHooks.Add(function, order);
}

void RunStartupHooks(StartupPhase phase) {
    startupHooks[static_cast<size_t>(phase)].Run();
}

void RunFrameHooks(FramePhase phase) {
    frameHooks[static_cast<size_t>(phase)].Run();
}

void RunShutdownHooks() {
    shutdownHooks.Run();
}

void AnyPerBoot::Enlist() {
    _previous = std::exchange(newestVariable, this);
}

void AnyPerBoot::ResetAll() {
    // Each variable leaves the chain before its value is destroyed. If that destructor makes
    // another PerBoot, it joins the chain and this loop resets it too.
    while (newestVariable)
        std::exchange(newestVariable, newestVariable->_previous)->Discard();
}

} // namespace Zendra
