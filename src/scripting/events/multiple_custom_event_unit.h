#pragma once

#include "scripting/events/event_point_unit.h"

namespace Ostwick::VisualScripting {

/// Which earlier registration a new entry replaces.
enum class EventType { OneEventOnGraph, OneEventOnGameObject, NewEnterNewEvent };

/// The settings and the replacing that the two per-call bases share. Their points outlast `StopListening`.
class ReplacingEventUnit : public EventPointUnit {
public:
    EventType eventType = EventType::OneEventOnGraph;
    /// Drop the registration after its first delivery.
    bool onceCall = false;

protected:
    /// By `eventType`, runs the action that the previous entry of the same instance or object left, and files this
    /// entry's. Gives the action to use from then on, which also removes itself from that file.
    Callback<> GetRegisterTargetAndActualizeUnregisterAction(const Flow& flow, const Callback<>& unregisterAction);

    /// The hook that `make` gave when it was first asked for this output and object.
    EventHook KeptHook(ControlOut output, const Ref<GameObject>& object, const std::function<EventHook()>& make);

    struct Filed {
        uint64_t entry;
        Callback<> unregister;
    };

    std::unordered_map<Ref<Object>, Filed> _unregisterActionsByObject;
    std::map<std::pair<ControlOut, Ref<GameObject>>, EventHook> _onEventHookByGameObjectByControlOutput;

private:
    static const Registration registered;

    uint64_t _entries = 0;
};

/// An event node that starts some work when it is entered and fires one of its own outputs when that reports back.
class MultipleCustomEventUnit : public ReplacingEventUnit {
private:
    static const Registration registered;

protected:
    /// The usual reading of `eventType`: a point on the node's one hook, on the hook of the graph's object, or on a new
    /// hook. For the first two it replaces the point that the previous entry of the instance or the object made.
    Ref<EventPoint> ListenByEventType(const Flow& flow, std::string_view hookPrefix, ControlOut output);
};

/// A per-call event node whose hooks the base names, from an event key and a GUID of the node.
class MultipleCustomEventUnit2 : public ReplacingEventUnit {
public:
    /// For the last two event types, every new hook gets a GUID of its own too.
    bool withAddedUniqueIdToEventName = false;
    /// Deliver at once even while the graph's object is inactive.
    bool ignoreCallingWhenDisabledOrWaitEnable = false;

    void StartListening(const GraphReference& reference) override;

protected:
    /// A derived node calls it.
    void Definition() override { _nodeGuid = Text::NewGuid(); }
    /// The event key and the output to register when listening starts; none by default.
    virtual std::pair<std::string, ControlOut> GetDefaultControlOutput() const { return {}; }

    EventHook CreateEventHook(Ref<Object> target, std::string_view eventKey, bool addUniqueId) const;
    /// Chooses the hook by `eventType` and sees to it that it has one live handler.
    HookRegistration GetEventHook(std::string_view eventKey, ControlOut output, const GraphReference& reference);
    /// An entry that meets a live point takes it over: the earlier entries' unregister actions then do nothing.
    HookRegistration GetCustomEventData2(const GraphReference& reference, const EventHook& hook, ControlOut output);
    /// Absent when the hook has no live point.
    Ref<EventPoint> GetEventPointByEventHook(const EventHook& hook) const;

    /// `WhenActive`, unless the node is set to deliver at once.
    void WhenAllowed(const GraphReference& reference, const Callback<>& deliver);

private:
    static const Registration registered;

    struct Claim {
        Ref<EventPoint> point;
        /// The number of the last entry that used the point.
        uint64_t entry = 0;
    };

    void DeliverAndDropIfOnce(const GraphReference& reference, const Value& arguments, ControlOut output);
    void Release(const EventHook& hook, uint64_t lastEntry);

    std::unordered_map<EventHook, Claim> _eventPointByEventHook;
    uint64_t _claims = 0;
    std::string _nodeGuid;
};

} // namespace Ostwick::VisualScripting
