/*
 * Implements what event nodes share: ending their listening, firing hooks, and putting off
 * deliveries while the graph's object is inactive. Stopping and teardown are separate:
 * `StopListening` ends flows and bus registrations, while actions given to `OnTeardown` wait until
 * the instance itself goes. A delayed delivery waits either on a component added to the object or
 * in a polling coroutine.
 */
#include "scripting/events/event_node.h"

namespace Ostwick::VisualScripting {
namespace {

const Registration registered[] = {
    Node<EventNode>("Ostwick.VisualScripting.EventNode"),
    Class<WaitOnEnableComponent>("Ostwick.VisualScripting.WaitOnEnableComponent")
        .State("onEnable", &WaitOnEnableComponent::onEnable),
};

} // namespace

void EventNode::StopListening(const GraphReference& reference) {
    if (!IsListening(reference))
        return;
    const auto data = reference->GetData<Data>(*this);
    // Loops over a copy, since a flow that stops may drop out of `activeCoroutines` during the
    // loop.
    for (const Ref<Flow>& flow : std::vector(data->activeCoroutines))
        flow->StopCoroutine(false);
    if (Registers())
        Unlisten(reference);
    data->isListening = false;
}

void EventNode::Uninstantiate(const GraphReference& reference) {
    EventUnit::Uninstantiate(reference);
    // The list is emptied before its actions run, so none of them runs twice. Each gets a `Guard`
    // of its own.
    for (const Callback<>& action : std::exchange(reference->GetData<Data>(*this)->onTeardown, nullptr).Subscribers())
        Guard(reference, action);
}

bool EventNode::CompareNames(Flow& flow, ValueIn<std::string> name, std::string_view calledName,
                             std::string_view suffix) {
    if (calledName.empty())
        throw ArgumentError("The argument \"calledName\" is empty.");
    // An input of " Jump " with the suffix "_Up" matches the called name "jump_up ". The suffix is
    // appended after trimming, so spaces inside it count.
    return Text::EqualsIgnoreCase(Text::Trim(calledName), Text::Trim(flow.Get(name)).append(suffix));
}

EventHook EventNode::NewHook(std::string_view prefix, Ref<Object> target) {
    // The GUID keeps hooks with the same prefix apart.
    return {std::string(prefix) + Text::NewGuid(), std::move(target)};
}

void EventNode::Fire(const GraphReference& reference, const EventHook& hook, const Value& arguments) const {
    Guard(reference, [&] { EventBus::Trigger(hook, arguments); });
}

void EventNode::OnTeardown(const GraphReference& reference, const Callback<>& action) const {
    // Without data the instance is already gone and no teardown would follow, so the action runs
    // at once.
    if (const auto data = reference->GetData<Data>(*this))
        data->onTeardown += action;
    else
        action();
}

void EventNode::WhenActive(const GraphReference& reference, const Callback<>& deliver) {
    const Ref<GameObject> object = reference->GetGameObject();
    if (object && object->ActiveInHierarchy())
        Guard(reference, deliver);
    else if (object)
        object->AddComponent<WaitOnEnableComponent>()->onEnable = {this, [=, this] { WhenActive(reference, deliver); }};
}

// Both parameters are taken by value, because the coroutine outlives the call that started it.
Task<> EventNode::PollUntilActive(GraphReference reference, Callback<> deliver) {
    const Ref<GameObject> object = reference->GetGameObject();
    // The object is tested again each frame, as it may be destroyed during the wait; the delivery
    // is then dropped.
    while (object && !object->ActiveInHierarchy())
        co_await NextFrame();
    if (object)
        Guard(reference, deliver);
}

void WaitOnEnableComponent::OnEnable() {
    // Its object may be switched off and on again before the frame's end removes it.
    if (_hasRun)
        return;
    const Callback<> action = onEnable.Required();
    // Set before the action runs, since the action may itself switch the object off and on.
    _hasRun = true;
    Destroy(this);
    action();
}

void UnregisterActions::Add(const Ref<Object>& registerObject, const Callback<>& action) {
    // A destroyed object cannot be named again.
    std::erase_if(_actions, [](const auto& entry) { return !entry.first; });
    // Several actions for one object are chained under a single entry.
    _actions[registerObject] += action;
}

void UnregisterActions::Run(const Ref<Object>& registerObject) {
    // The entry is taken out before it runs, so an action that adds to the same object starts a
    // new entry.
    if (const auto entry = _actions.extract(registerObject))
        entry.mapped()();
}

} // namespace Ostwick::VisualScripting
