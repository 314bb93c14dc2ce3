#include "scripting/events/game_object_custom_event_unit.h"

namespace Ostwick::VisualScripting {
namespace {

const auto registered = Node<GameObjectCustomEventUnit>("Ostwick.VisualScripting.GameObjectCustomEventUnit")
                            .Field("ignoreCallingWhenDisabledOrWaitEnable",
                                   &GameObjectCustomEventUnit::ignoreCallingWhenDisabledOrWaitEnable)
                            .Label("IgnoreCallingWhenDisabledOrWaitEnable");

} // namespace

void GameObjectCustomEventUnit::StartListening(const GraphReference& reference) {
    if (IsListening(reference))
        return;
    if (const auto [key, output] = GetDefaultControlOutput(); Registers() && !key.empty())
        GetEventHook(key, output, reference);
    EventPointUnit::StartListening(reference);
}

void GameObjectCustomEventUnit::Unlisten(const GraphReference& reference) {
    reference->GetData<Data>(*this)->UnregisterEventPoints();
}

EventPointUnit::HookRegistration GameObjectCustomEventUnit::GetEventHook(std::string eventKey, ControlOut output,
                                                                         const GraphReference& reference) {
    return GetCustomEventData2(reference, CreateEventHook(reference->GetGameObject(), std::move(eventKey), false),
                               output);
}

EventPointUnit::HookRegistration GameObjectCustomEventUnit::GetCustomEventData2(const GraphReference& reference,
                                                                                const EventHook& hook,
                                                                                ControlOut output) {
    return {hook, {Listen(reference, hook, output), &EventPoint::Unregister}};
}

} // namespace Ostwick::VisualScripting
