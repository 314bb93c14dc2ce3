#pragma once

#include "engine/core/value_traits.h"

namespace Zendra {

/// Names an event. Target and tag compare by identity.
struct EventHook {
    std::string name;
    Ref<Object> target;
    Ref<Object> tag;

    bool operator==(const EventHook&) const = default;
    /// The default hook, which names nothing.
    bool IsEmpty() const { return *this == EventHook(); }
    std::string ToString() const { return name; }
};

using EventHandler = Callback<Value>;

/// The registry of graph event handlers. Main thread only.
namespace EventBus {

void Register(const EventHook& hook, const EventHandler& handler);
/// Does nothing for a handler that is not registered.
void Unregister(const EventHook& hook, const EventHandler& handler);
/// Runs the handlers that the hook has at this moment, in order of registration, before it returns.
void Trigger(const EventHook& hook, const Value& argument = {});
size_t HandlerCount(const EventHook& hook);

} // namespace EventBus
} // namespace Zendra

template <>
struct std::hash<Zendra::EventHook> {
    size_t operator()(const Zendra::EventHook& hook) const noexcept;
};
