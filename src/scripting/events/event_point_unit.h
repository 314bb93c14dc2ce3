#pragma once

#include "scripting/events/event_node.h"

namespace Ostwick::VisualScripting {

/// A handler on a hook, registered from its creation until `Unregister`.
class EventPoint final : public Object {
public:
    EventPoint(EventHook onHook, EventHandler withHandler);

    const EventHook hook;

    bool IsRegistered() const { return static_cast<bool>(_handler); }
    /// Harmless the second time.
    void Unregister();
    /// Ties an outside subscription to the point: `action` runs when it is unregistered, at the latest when its
    /// graph instance goes.
    void OnUnregistered(const Callback<>& action);

private:
    EventHandler _handler;
    Callback<> _onUnregistered;
};

/// Base of the event nodes that register an event point each time they are entered.
class EventPointUnit : public EventNode {
public:
    struct Data : EventNode::Data {
        /// Points stay listed when they are unregistered one by one.
        std::vector<Ref<EventPoint>> eventPoints;

        Ref<EventPoint> RegisterEventPoint(EventHook hook, EventHandler handler);
        void UnregisterEventPoint(const Ref<EventPoint>& point) const { point->Unregister(); }
        void UnregisterEventPoints();
    };

    struct CustomEventData {
        Ref<Data> data;
        EventHook hook;
        Ref<EventPoint> point;
    };

    /// A hook that has a handler, and what removes that handler.
    struct HookRegistration {
        EventHook hook;
        Callback<> unregister;
    };

    Ref<ElementData> CreateData() const override { return New<Data>(); }
    void Uninstantiate(const GraphReference& reference) override;

    /// The prefix, and with `addUniqueId` "_" and a new GUID.
    static EventHook CreateEventHook(Ref<Object> target, std::string name, bool addUniqueId);

protected:
    /// Makes no port.
    void Definition() override {}

    /// Registers a point whose handler calls `onEvent` for the flow's instance.
    CustomEventData GetCustomEventData(const Flow& flow, const std::function<EventHook(const GraphReference&)>& getHook,
                                       const Callback<GraphReference, Value>& onEvent);
    /// Registers a point that starts `output` in a new flow of the instance.
    Ref<EventPoint> Listen(const GraphReference& reference, EventHook hook, ControlOut output);
    /// The usual per-call point: on a new hook, the prefix and a GUID, aimed at the flow's machine.
    Ref<EventPoint> ListenPerCall(const Flow& flow, std::string_view hookPrefix, ControlOut output);

    void Trigger_OnEvent(const GraphReference& reference, const Value& arguments, ControlOut output) {
        Deliver(reference, arguments, output);
    }
    void Run_OnEvent(const Ref<Flow>& flow, ControlOut output) const { Run(flow, output); }
};

} // namespace Ostwick::VisualScripting
