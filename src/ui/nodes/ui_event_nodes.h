#pragma once

#include "scripting/events/custom_event_unit.h"
#include "scripting/events/multiple_custom_event_unit.h"

namespace Ostwick::UI {

/// Listens, in each graph instance, for an event that a component raises at the machine on its own object.
class MachineEventNode : public VisualScripting::CustomEventUnit {
protected:
    explicit MachineEventNode(std::string eventName) : _eventName(std::move(eventName)) {}

private:
    EventHook GetHook(const GraphReference& reference) final { return {_eventName, reference->GetMachine()}; }

    std::string _eventName;
};

/// Adds `relay` to an event of `widget` for as long as `point` is registered.
template <class Widget, class Owner, class Event>
void RelayWhileRegistered(const Ref<VisualScripting::EventPoint>& point, const Ref<Widget>& widget,
                          Event Owner::* event, const std::type_identity_t<Event>& relay) {
    (*widget).*event += relay;
    point->OnUnregistered([=] { (*widget).*event -= relay; });
}

/// Base of the nodes that relay a widget's event through a point for each entry.
class WidgetEventNode : public VisualScripting::MultipleCustomEventUnit {
protected:
    /// Triggers the point's hook and then, if `onceCall` is set, ends that entry.
    void FirePoint(const GraphReference& reference, const Ref<VisualScripting::EventPoint>& point) const {
        Guard(reference, [&] {
            EventBus::Trigger(point->hook);
            if (onceCall)
                point->Unregister();
        });
    }
};

} // namespace Ostwick::UI
