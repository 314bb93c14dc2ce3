/*
 * Keeps one combined callback for each hook in a per-boot map and runs it when that hook is
 * triggered. Registering creates an entry on demand, and unregistering erases it once its last
 * handler is gone.
 */
#include "engine/graph/event_bus.h"

#include "engine/core/hooks.h"
#include "engine/core/reflection.h"

#include <unordered_map>

// The tag is left out, which is allowed: equal hooks still hash alike, and hooks that differ only
// in their tag are told apart by `==`.
size_t std::hash<Zendra::EventHook>::operator()(const Zendra::EventHook& hook) const noexcept {
    return std::hash<std::string>()(hook.name) * 31 + std::hash<void*>()(hook.target.Identity());
}

namespace Zendra {
namespace {

PerBoot<std::unordered_map<EventHook, EventHandler>> handlers;

const auto registered =
    Class<EventHook>("Zendra.EventHook").State("name", &EventHook::name).State("target", &EventHook::target);

} // namespace

void EventBus::Register(const EventHook& hook, const EventHandler& handler) {
    (*handlers)[hook] += handler.Required();
}

void EventBus::Unregister(const EventHook& hook, const EventHandler& handler) {
    const auto found = handlers->find(hook);
    if (found == handlers->end())
        return;
    // Kept to the end: what a handler holds may unregister more when it goes.
    const EventHandler before = found->second;
    found->second -= handler;
    if (!found->second)
        handlers->erase(found);
}

void EventBus::Trigger(const EventHook& hook, const Value& argument) {
    // A hook without an entry has no listeners, and the event passes without effect.
    if (const auto found = handlers->find(hook); found != handlers->end())
        found->second(argument);
}

size_t EventBus::HandlerCount(const EventHook& hook) {
    // Uses `find` because `[]` would add an empty entry for a mere question.
    const auto found = handlers->find(hook);
    return found == handlers->end() ? 0 : found->second.Count();
}

} // namespace Zendra
