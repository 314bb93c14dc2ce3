#include "scripting/events/multiple_custom_event_unit.h"

namespace Ostwick::VisualScripting {
namespace {

const Registration registeredTypes[] = {
    Enum<EventType>("Ostwick.VisualScripting.MultipleCustomEventUnit.EventType",
                    {{"OneEventOnGraph", EventType::OneEventOnGraph},
                     {"OneEventOnGameObject", EventType::OneEventOnGameObject},
                     {"NewEnterNewEvent", EventType::NewEnterNewEvent}}),
};

} // namespace

// The two per-call bases share their settings and the replacing of entries, but each lists the settings in an order
// of its own.
const Registration ReplacingEventUnit::registered =
    Node<ReplacingEventUnit>("Ostwick.VisualScripting.ReplacingEventUnit");

const Registration MultipleCustomEventUnit::registered =
    Node<MultipleCustomEventUnit>("Ostwick.VisualScripting.MultipleCustomEventUnit")
        .Field("eventType", &MultipleCustomEventUnit::eventType)
        .Label("EventType")
        .Field("onceCall", &MultipleCustomEventUnit::onceCall)
        .Label("Once call")
        .State("_unregisterActionsByObject", &MultipleCustomEventUnit::_unregisterActionsByObject)
        .State("_onEventHookByGameObjectByControlOutput",
               &MultipleCustomEventUnit::_onEventHookByGameObjectByControlOutput);

const Registration MultipleCustomEventUnit2::registered =
    Node<MultipleCustomEventUnit2>("Ostwick.VisualScripting.MultipleCustomEventUnit2")
        .Field("eventType", &MultipleCustomEventUnit2::eventType)
        .Label("EventType")
        .Field("withAddedUniqueIdToEventName", &MultipleCustomEventUnit2::withAddedUniqueIdToEventName)
        .Label("WithAddedUniqueIdToEventName")
        .Field("onceCall", &MultipleCustomEventUnit2::onceCall)
        .Label("Once call")
        .Field("ignoreCallingWhenDisabledOrWaitEnable",
               &MultipleCustomEventUnit2::ignoreCallingWhenDisabledOrWaitEnable)
        .Label("IgnoreCallingWhenDisabledOrWaitEnable")
        .State("_eventPointByEventHook", &MultipleCustomEventUnit2::_eventPointByEventHook)
        .State("_unregisterActionsByObject", &MultipleCustomEventUnit2::_unregisterActionsByObject)
        .State("_onEventHookByGameObjectByControlOutput",
               &MultipleCustomEventUnit2::_onEventHookByGameObjectByControlOutput)
        .State("_nodeGuid", &MultipleCustomEventUnit2::_nodeGuid);

Callback<> ReplacingEventUnit::GetRegisterTargetAndActualizeUnregisterAction(const Flow& flow,
                                                                             const Callback<>& unregisterAction) {
    if (eventType != EventType::OneEventOnGraph && eventType != EventType::OneEventOnGameObject)
        return unregisterAction;

    const Ref<Object> target =
        eventType == EventType::OneEventOnGraph ? Ref<Object>(flow.Reference()) : Ref<Object>(flow.GetGameObject());
    const uint64_t entry = ++_entries;
    const Callback<> wrapped{this, [=, this] {
                                 unregisterAction();
                                 const auto filed = _unregisterActionsByObject.find(target);
                                 if (filed != _unregisterActionsByObject.end() && filed->second.entry == entry)
                                     _unregisterActionsByObject.erase(filed);
                             }};

    if (const auto earlier = _unregisterActionsByObject.extract(target))
        earlier.mapped().unregister();
    std::erase_if(_unregisterActionsByObject, [](const auto& filed) { return !filed.first; });
    _unregisterActionsByObject[target] = {entry, wrapped};
    return wrapped;
}

EventHook ReplacingEventUnit::KeptHook(ControlOut output, const Ref<GameObject>& object,
                                       const std::function<EventHook()>& make) {
    auto& hooks = _onEventHookByGameObjectByControlOutput;
    if (const auto kept = hooks.find({output, object}); kept != hooks.end())
        return kept->second;
    std::erase_if(hooks, [](const auto& kept) { return kept.first.second.IsAssigned() && !kept.first.second; });
    return hooks[{output, object}] = make();
}

Ref<EventPoint> MultipleCustomEventUnit::ListenByEventType(const Flow& flow, std::string_view hookPrefix,
                                                           ControlOut output) {
    const GraphReference& reference = flow.Reference();
    EventHook hook;
    if (eventType == EventType::OneEventOnGraph)
        hook = KeptHook(output, nullptr, [&] { return NewHook(hookPrefix, reference); });
    else if (eventType == EventType::OneEventOnGameObject)
        hook = KeptHook(output, flow.GetGameObject(), [&] { return NewHook(hookPrefix, flow.GetGameObject()); });
    else
        hook = NewHook(hookPrefix, reference);

    const Ref<EventPoint> point = Listen(reference, hook, output);
    point->OnUnregistered(GetRegisterTargetAndActualizeUnregisterAction(flow, {point, &EventPoint::Unregister}));
    return point;
}

void MultipleCustomEventUnit2::StartListening(const GraphReference& reference) {
    if (IsListening(reference))
        return;
    if (const auto [key, output] = GetDefaultControlOutput(); Registers() && !key.empty())
        GetEventHook(key, output, reference);
    ReplacingEventUnit::StartListening(reference);
}

EventHook MultipleCustomEventUnit2::CreateEventHook(Ref<Object> target, std::string_view eventKey,
                                                    bool addUniqueId) const {
    return EventPointUnit::CreateEventHook(std::move(target), fmt::format("{}_{}", eventKey, _nodeGuid), addUniqueId);
}

EventPointUnit::HookRegistration MultipleCustomEventUnit2::GetEventHook(std::string_view eventKey, ControlOut output,
                                                                        const GraphReference& reference) {
    const Ref<GameObject>& object = reference->GetGameObject();
    EventHook hook;
    if (eventType == EventType::OneEventOnGraph)
        hook = CreateEventHook(reference, eventKey, false);
    else if (eventType == EventType::OneEventOnGameObject)
        hook =
            KeptHook(output, object, [&] { return CreateEventHook(object, eventKey, withAddedUniqueIdToEventName); });
    else if (eventType == EventType::NewEnterNewEvent)
        hook = CreateEventHook(reference, eventKey, withAddedUniqueIdToEventName);
    return GetCustomEventData2(reference, hook, output);
}

EventPointUnit::HookRegistration MultipleCustomEventUnit2::GetCustomEventData2(const GraphReference& reference,
                                                                               const EventHook& hook,
                                                                               ControlOut output) {
    if (!GetEventPointByEventHook(hook)) {
        const auto point = reference->GetData<Data>(*this)->RegisterEventPoint(
            hook, {this, [=, this](const Value& arguments) { DeliverAndDropIfOnce(reference, arguments, output); }});
        point->OnUnregistered({this, [this, hook] { _eventPointByEventHook.erase(hook); }});
        _eventPointByEventHook[hook].point = point;
    }
    const uint64_t entry = _eventPointByEventHook[hook].entry = ++_claims;
    return {hook, {this, [this, hook, entry] { Release(hook, entry); }}};
}

Ref<EventPoint> MultipleCustomEventUnit2::GetEventPointByEventHook(const EventHook& hook) const {
    const auto found = _eventPointByEventHook.find(hook);
    return found == _eventPointByEventHook.end() ? nullptr : found->second.point;
}

/// Unregisters the hook's point unless an entry after `lastEntry` has used it.
void MultipleCustomEventUnit2::Release(const EventHook& hook, uint64_t lastEntry) {
    const auto found = _eventPointByEventHook.find(hook);
    if (found != _eventPointByEventHook.end() && found->second.entry <= lastEntry)
        found->second.point->Unregister();
}

void MultipleCustomEventUnit2::DeliverAndDropIfOnce(const GraphReference& reference, const Value& arguments,
                                                    ControlOut output) {
    // Taken first: the delivered flow may enter the node again, and that entry is not the one to drop.
    const uint64_t lastEntry = _claims;
    Trigger_OnEvent(reference, arguments, output);
    const auto data = onceCall ? reference->GetData<Data>(*this) : nullptr;
    if (!data)
        return;
    for (const Ref<EventPoint>& point : std::vector(data->eventPoints)) {
        if (GetEventPointByEventHook(point->hook) == point)
            Release(point->hook, lastEntry);
    }
    std::erase_if(data->eventPoints, [](const Ref<EventPoint>& point) { return !point->IsRegistered(); });
}

void MultipleCustomEventUnit2::WhenAllowed(const GraphReference& reference, const Callback<>& deliver) {
    if (ignoreCallingWhenDisabledOrWaitEnable)
        Guard(reference, deliver);
    else
        WhenActive(reference, deliver);
}

} // namespace Ostwick::VisualScripting
