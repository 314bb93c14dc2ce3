/*
 * Connects event nodes to the bus and turns each accepted event into a flow. A node's changing
 * state lives in data fetched through the graph reference, so instances do not share it.
 * `StartListening` registers a handler, the handler calls `Deliver`, and `Run` starts the flow,
 * listing it while it is frame-resumed. Stopping unregisters first and then ends the listed flows.
 */
#include "engine/graph/event_unit.h"

namespace Zendra {
namespace {

const Registration registered[] = {
    Node<EventUnit>("Zendra.EventUnit").Field("coroutine", &EventUnit::coroutine),
    Node<GameObjectEventUnit>("Zendra.GameObjectEventUnit"),
};

} // namespace

void EventUnit::StartListening(const GraphReference& reference) {
    reference->GetData<Data>(*this)->isListening = true;
}

void EventUnit::StopListening(const GraphReference& reference) {
    const auto data = reference->GetData<Data>(*this);
    // Clears the flag and reads its old value in one go, so a second stop ends here.
    if (!std::exchange(data->isListening, false))
        return;
    // Walks a copy, because a flow that ends erases itself from `activeCoroutines`. A waiting flow
    // ends right here, while one that is executing ends after its current step.
    for (const Ref<Flow>& flow : std::vector(data->activeCoroutines))
        flow->StopCoroutine(false);
}

void EventUnit::Uninstantiate(const GraphReference& reference) {
    StopAllCoroutines(reference->GetData<Data>(*this)->activeCoroutines);
}

// Takes the list by value for the same reason: callers pass the very list that ending flows
// shrink.
void EventUnit::StopAllCoroutines(std::vector<Ref<Flow>> flows) {
    for (const Ref<Flow>& flow : flows)
        flow->StopCoroutine(true);
}

bool EventUnit::IsListening(const GraphReference& reference) const {
    const auto data = reference ? reference->GetData<Data>(*this) : nullptr;
    return data && data->isListening;
}

void EventUnit::Deliver(const GraphReference& reference, const Value& arguments, ControlOut output) {
    if (!reference)
        return;
    const auto flow = New<Flow>(reference);
    // The check runs on the new flow, so it can read the node's inputs. A refused event drops the
    // flow before a node has run.
    if (!ShouldTrigger(*flow, arguments))
        return;
    AssignArguments(*flow, arguments);
    Run(flow, output);
}

void EventUnit::Run(const Ref<Flow>& flow, ControlOut output) const {
    if (!coroutine) {
        flow->Run(output);
    } else if (const auto data = flow->Reference()->GetData<Data>(*this)) {
        // Listed before it starts, since the flow may end within `StartCoroutine`, and its
        // callback must find it to remove it.
        data->activeCoroutines.push_back(flow);
        // The callback is stored in the flow itself, so it holds a plain pointer; a `Ref` would
        // make the flow keep itself alive.
        flow->StartCoroutine(output, [data, ended = flow.Get()] { std::erase(data->activeCoroutines, Ref(ended)); });
    }
}

// Keeps the very hook and handler that were registered, so unregistering matches them even if the
// target input has changed since.
struct GameObjectEventUnit::Subscription final : Data {
    EventHook hook;
    EventHandler handler;
};

void GameObjectEventUnit::Definition() {
    _target = SelfInput<Ref<GameObject>>("target");
    _trigger = ControlOutput("trigger");
}

Ref<ElementData> GameObjectEventUnit::CreateData() const {
    return New<Subscription>();
}

void GameObjectEventUnit::StartListening(const GraphReference& reference) {
    // A second registration would deliver each event twice.
    if (IsListening(reference))
        return;
    const auto data = reference->GetData<Subscription>(*this);
    // The target is read once, through a throwaway flow. A later change to the input has no effect
    // until the node listens anew.
    data->hook = {HookName(), New<Flow>(reference)->Get(_target)};
    data->handler = {this, [this, reference](const Value& arguments) { Deliver(reference, arguments, _trigger); }};
    EventBus::Register(data->hook, data->handler);
    // Marked last: if reading the target throws, the node does not count as listening.
    EventUnit::StartListening(reference);
}

void GameObjectEventUnit::StopListening(const GraphReference& reference) {
    const auto data = reference->GetData<Subscription>(*this);
    EventBus::Unregister(data->hook, std::exchange(data->handler, nullptr));
    EventUnit::StopListening(reference);
}

// The event's name travels in the argument, not in the hook. "Open" and "Close" sent to one object
// reach the same handlers, which must tell them apart by `CustomEventArgs::name`.
void SendCustomEvent(const Ref<GameObject>& target, std::string name, std::vector<Value> arguments) {
    EventBus::Trigger({std::string(CustomEventArgs::HookName), target},
                      Value::Of(CustomEventArgs{std::move(name), std::move(arguments)}));
}

} // namespace Zendra
