/*
 * Raises an animation event to two kinds of listener: methods that content has bound by name, and
 * callbacks added in code. Invoke runs the bound calls first, each under its own guard, and then
 * the callbacks. A bound method is looked up through the target's type at each call, so a missing
 * name shows only when the event fires.
 */
#include "appcore/animation/zendra_animation_event.h"

namespace Ostwick::ApplicationCore {
namespace {

using Call = ZendraAnimationEvent::Call;

const auto registeredCall = Class<Call>("Ostwick.ApplicationCore.ZendraAnimationEvent.Call")
                                .Field("target", &Call::target)
                                .Field("method", &Call::method)
                                .Field("argument", &Call::argument);

} // namespace

const Registration ZendraAnimationEvent::registered =
    Class<ZendraAnimationEvent>("Ostwick.ApplicationCore.ZendraAnimationEvent")
        .Field("calls", &ZendraAnimationEvent::_calls)
        .Method("AddListener", &ZendraAnimationEvent::AddListener)
        .Method("RemoveListener", &ZendraAnimationEvent::RemoveListener)
        .Method("Invoke", &ZendraAnimationEvent::Invoke);

void Call::Run(const std::optional<std::string>& animationName) const {
    if (!target)
        return;
    const Type& type = target->GetType();
    // The form with one parameter wins over the one with none when a type has both.
    const Member* member = type.FindMethod(method, 1);
    if (!member)
        member = type.FindMethod(method, 0);
    if (!member)
        throw KeyNotFoundError(fmt::format("{} has no method \"{}\".", type.Name(), method));
    const Value passed = argument.IsNone() ? Value(animationName) : argument;
    // The parameter count is 0 or 1 here, so a method without parameters is given an empty span
    // and the value is dropped.
    member->Invoke(target, {&passed, member->parameters.size()});
}

void ZendraAnimationEvent::Invoke(const std::optional<std::string>& animationName) {
    // A call may destroy the component that holds this event.
    const Callback<std::string> listeners = _listeners;
    for (const Call& call : std::vector(_calls))
        Log::Guard(call.target, [&] { call.Run(animationName); });
    listeners(animationName.value_or(""));
}

} // namespace Ostwick::ApplicationCore
