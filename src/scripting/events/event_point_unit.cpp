#include "scripting/events/event_point_unit.h"

namespace Ostwick::VisualScripting {
namespace {

const auto registered = Node<EventPointUnit>("Ostwick.VisualScripting.EventPointUnit");

} // namespace

EventPoint::EventPoint(EventHook onHook, EventHandler withHandler)
    : hook(std::move(onHook)), _handler(std::move(withHandler)) {
    EventBus::Register(hook, _handler);
}

void EventPoint::Unregister() {
    const Ref<EventPoint> self = this;
    EventBus::Unregister(hook, std::exchange(_handler, nullptr));
    std::exchange(_onUnregistered, nullptr)();
}

void EventPoint::OnUnregistered(const Callback<>& action) {
    if (IsRegistered())
        _onUnregistered += action;
    else
        action();
}

Ref<EventPoint> EventPointUnit::Data::RegisterEventPoint(EventHook hook, EventHandler handler) {
    return eventPoints.emplace_back(New<EventPoint>(std::move(hook), std::move(handler)));
}

void EventPointUnit::Data::UnregisterEventPoints() {
    for (const Ref<EventPoint>& point : std::exchange(eventPoints, {}))
        Log::Guard(nullptr, [&] { point->Unregister(); });
}

void EventPointUnit::Uninstantiate(const GraphReference& reference) {
    EventNode::Uninstantiate(reference);
    if (Registers())
        reference->GetData<Data>(*this)->UnregisterEventPoints();
}

EventHook EventPointUnit::CreateEventHook(Ref<Object> target, std::string name, bool addUniqueId) {
    return addUniqueId ? NewHook(name + "_", std::move(target)) : EventHook{std::move(name), std::move(target)};
}

EventPointUnit::CustomEventData
EventPointUnit::GetCustomEventData(const Flow& flow, const std::function<EventHook(const GraphReference&)>& getHook,
                                   const Callback<GraphReference, Value>& onEvent) {
    const GraphReference& reference = flow.Reference();
    const auto data = reference->GetData<Data>(*this);
    const auto point = data->RegisterEventPoint(getHook(reference),
                                                {this, [=](const Value& arguments) { onEvent(reference, arguments); }});
    return {data, point->hook, point};
}

Ref<EventPoint> EventPointUnit::Listen(const GraphReference& reference, EventHook hook, ControlOut output) {
    return reference->GetData<Data>(*this)->RegisterEventPoint(
        std::move(hook), {this, [=, this](const Value& arguments) { Trigger_OnEvent(reference, arguments, output); }});
}

Ref<EventPoint> EventPointUnit::ListenPerCall(const Flow& flow, std::string_view hookPrefix, ControlOut output) {
    return Listen(flow.Reference(), NewHook(hookPrefix, flow.Reference()->GetMachine()), output);
}

} // namespace Ostwick::VisualScripting
