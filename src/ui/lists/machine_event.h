#pragma once

#include "engine/graph/event_bus.h"
#include "foundation/prelude.h"

namespace Ostwick::UI {

/// Raises a graph event at the machine on a component's object; without a machine the hook has no target.
inline void RaiseMachineEvent(const Component& source, std::string name, const Value& argument) {
    EventBus::Trigger({std::move(name), source.GetComponent<Machine>()}, argument);
}

} // namespace Ostwick::UI
