/*
 * Ties the listening of a graph instance to one registration on the event bus. `StartListening`
 * keeps the hook and handler in the instance's data, because `Unlisten` needs the same pair to
 * take the registration back.
 */
#include "scripting/events/custom_event_unit.h"

namespace Ostwick::VisualScripting {
const Registration CustomEventUnit::registered =
    Node<CustomEventUnit>("Ostwick.VisualScripting.CustomEventUnit").State("_hook", &CustomEventUnit::_hook);

EventHook CustomEventUnit::GetHook(const GraphReference& reference) {
    if (_hookPrefix.empty())
        throw InvalidImplementationError(Format("Missing event hook for '{0}'.", this));
    // Kept after the first call, so later instances get the same hook, with the first caller's
    // machine as its target.
    if (_hook.IsEmpty())
        _hook = NewHook(_hookPrefix, reference->GetMachine());
    return _hook;
}

void CustomEventUnit::StartListening(const GraphReference& reference) {
    // A second registration would overwrite the stored handler, and the first could then no longer
    // be unregistered.
    if (IsListening(reference))
        return;
    if (Registers()) {
        const auto data = reference->GetData<Data>(*this);
        data->hook = GetHook(reference);
        data->handler = {this, [this, reference](const Value& arguments) { Trigger(reference, arguments); }};
        EventBus::Register(data->hook, data->handler);
    }
    EventNode::StartListening(reference);
}

void CustomEventUnit::Unlisten(const GraphReference& reference) {
    const auto data = reference->GetData<Data>(*this);
    EventBus::Unregister(data->hook, std::exchange(data->handler, nullptr));
}

void CustomEventUnit::FireHook(const GraphReference& reference, const Value& arguments) {
    const auto data = reference->GetData<Data>(*this);
    // An instance that has no data or has never listened falls back to the hook kept on the node.
    Fire(reference, data && !data->hook.IsEmpty() ? data->hook : _hook, arguments);
}

} // namespace Ostwick::VisualScripting
