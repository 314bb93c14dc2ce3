#include "engine/scene/scriptlet.h"

#include "engine/core/log.h"

#include <fmt/format.h>

namespace Zendra {
namespace {

const auto registered = Class<Scriptlet>("Zendra.Scriptlet").Method("StopAllCoroutines", &Scriptlet::StopAllCoroutines);

} // namespace

Routine Scriptlet::StartCoroutine(Routine routine, std::string name) {
    if (!GetGameObject()->ActiveInHierarchy() || _destroying) {
        Log::Error(fmt::format("A routine cannot start: the object \"{}\" is inactive.", Name()), this);
        return {};
    }
    std::erase_if(_routines, [](const Running& running) { return !running.routine.IsRunning(); });
    // Listed first: it may deactivate its host before its first wait.
    _routines.push_back({routine, std::move(name)});
    routine.Start(this);
    return routine;
}

void Scriptlet::StopCoroutine(const Routine& routine) {
    routine.Stop();
}

void Scriptlet::StopCoroutine(std::string_view name) {
    for (const Running& running : std::vector(_routines)) {
        if (running.name == name)
            running.routine.Stop();
    }
}

void Scriptlet::StopAllCoroutines() {
    const std::vector<Running> stopped = std::exchange(_routines, {});
    // All are silenced first, so that the end of one resumes no other.
    for (const Running& running : stopped)
        running.routine.Silence();
    for (const Running& running : stopped)
        running.routine.Stop();
}

} // namespace Zendra
