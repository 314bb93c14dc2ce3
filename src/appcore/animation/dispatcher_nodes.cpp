/*
 * Offers the animation dispatcher to flow graphs as four nodes: one plays a state, three follow
 * callbacks of one name. Defining a node only declares its ports and an action. When that action
 * runs, it resolves the dispatcher, begins to listen on an event point and hands the dispatcher a
 * callback bound to that point. The callback later fires the point's hook through the flow's
 * reference, which leads on to the output. Listening therefore has to come before the call into
 * the dispatcher, which may call back at once.
 */
#include "appcore/animation/view_animation_event_dispatcher.h"
#include "scripting/events/multiple_custom_event_unit.h"

namespace Ostwick::ApplicationCore {
namespace {

using Dispatcher = ViewAnimationEventDispatcher;
using OptionalText = std::optional<std::string>;
using VisualScripting::EventPoint;
using VisualScripting::MultipleCustomEventUnit;

/// The dispatcher itself, or that of a scene object or of a component's object; else absent.
Ref<Dispatcher> ResolveDispatcher(const Value& value) {
    // The kind is tested first, so null or a value of another kind, such as a number, gives null
    // and is never converted.
    return value.AsObject<GameObject>() || value.AsObject<Component>() ? value.As<Ref<Dispatcher>>() : nullptr;
}

/// Plays a state and goes on when it completes or is interrupted.
class ViewAnimationEventDispatcherPlay final : public MultipleCustomEventUnit {
    void Definition() override {
        auto dispatcher = ValueInput<Value>("dispatcher", nullptr);
        auto eventName = ValueInput<OptionalText>("eventName", std::nullopt);
        auto elapsedTime = ValueInput<float>("elapsedTime", -1);
        auto layer = ValueInput<int>("layer", Animator::AnyLayer);
        // The ports are locals and are captured by value, while the outputs are members read
        // through `this` when the action runs. That is why they may be assigned further down.
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            const Ref<Dispatcher> target = ResolveDispatcher(flow.Get(dispatcher));
            const OptionalText name = flow.Get(eventName);
            // An unset port gives -1, which becomes 0 and plays from the start; 0.25 stays 0.25.
            // There is no upper limit here.
            const float normalizedTime = std::max(flow.Get(elapsedTime), 0.0f);
            const int layerIndex = flow.Get(layer);

            // Both points must listen before Play: without an animator the completion comes inside
            // that call, and the callback does nothing while its point is unregistered.
            const auto completion = ListenByEventType(flow, "ViewPlayAnimationEvent_2", _onComplete);
            const auto interruption = ListenPerCall(flow, "ViewPlayAnimationEvent_Interrupt2", _onInterrupt);
            // The callbacks unregister only the completion point, and this takes the interruption
            // point along, so either ending drops both.
            completion->OnUnregistered({interruption, &EventPoint::Unregister});
            target->Play(name, layerIndex, normalizedTime, EndingAt(flow, completion->hook, completion),
                         EndingAt(flow, interruption->hook, completion));
        });
        _onComplete = ControlOutput("onComplete");
        _onInterrupt = ControlOutput("onInterrupt");
    }

    /// It does nothing once the play was replaced, whose completion hook the newer play listens on.
    Callback<std::string> EndingAt(const Flow& flow, const EventHook& hook, const Ref<EventPoint>& completion) {
        // The callback may run in a later frame, so it keeps the flow's reference and not the flow
        // itself.
        return {this, [=, this, reference = flow.Reference()](const std::string&) {
                    if (!completion->IsRegistered())
                        return;
                    // Fired while the point still listens. Unregistering afterwards makes the
                    // other ending of the same play do nothing.
                    Fire(reference, hook);
                    completion->Unregister();
                }};
    }

    ControlOut _onComplete = nullptr;
    ControlOut _onInterrupt = nullptr;
};

/// Runs "onComplete" whenever a dispatcher runs its callbacks of one name.
class DispatcherRegisterNode : public MultipleCustomEventUnit {
protected:
    using RegisterMethod = void (Dispatcher::*)(const std::string&, const Callback<>&);

    // The port's type is a parameter because the nodes for animations pass a typed dispatcher and
    // the event node a plain value; ResolveDispatcher takes both.
    template <class T>
    void DefinePorts(ValueIn<T> dispatcher, std::string nameKey, RegisterMethod method, std::string hookPrefix) {
        auto name = ValueInput<OptionalText>(std::move(nameKey), std::nullopt);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            const Ref<Dispatcher> target = ResolveDispatcher(flow.Get(dispatcher));
            const std::string followed = flow.Get(name).value_or("");
            // Listens before it fails on a missing dispatcher, like the play node.
            const Callback<> delivery = Delivery(flow, hookPrefix);
            ((*target).*method)(followed, delivery);
        });
        _onComplete = ControlOutput("onComplete");
    }

private:
    Callback<> Delivery(const Flow& flow, std::string_view hookPrefix) {
        // The point is created with the callback, so listening starts when Delivery is called and
        // not at the first delivery.
        return {this, [this, point = ListenPerCall(flow, hookPrefix, _onComplete), reference = flow.Reference()] {
                    Fire(reference, point->hook);
                    if (onceCall)
                        point->Unregister();
                }};
    }

    ControlOut _onComplete = nullptr;
};

class ViewAnimationEventDispatcherRegisterOnAnimationStart final : public DispatcherRegisterNode {
    void Definition() override {
        DefinePorts(SelfInput<Ref<Dispatcher>>("dispatcher"), "animationName", &Dispatcher::RegisterOnAnimationStart,
                    "ViewAnimationEventDispatcherRegisterOnAnimationStart_");
    }
};

// Hears completions only: a play that is interrupted does not run these callbacks, and neither
// does one of the empty name.
class ViewAnimationEventDispatcherRegisterOnAnimationEnd final : public DispatcherRegisterNode {
    void Definition() override {
        DefinePorts(SelfInput<Ref<Dispatcher>>("dispatcher"), "animationName", &Dispatcher::RegisterOnAnimationEnd,
                    "ViewAnimationEventDispatcherRegisterOnAnimationEnd_");
    }
};

// The name is the text that a clip's event passes to OnEvent, whatever animation is playing.
class ViewAnimationEventDispatcherRegisterOnEvent final : public DispatcherRegisterNode {
    void Definition() override {
        DefinePorts(ValueInput<Value>("dispatcher", nullptr), "eventName", &Dispatcher::RegisterOnEvent,
                    "ViewAnimationEventDispatcherRegisterOnEvent_");
    }
};

constexpr std::string_view category = "_Ostwick/ApplicationCore/View";

const Registration registered[] = {
    Node<ViewAnimationEventDispatcherPlay>("Ostwick.ApplicationCore.ViewAnimationEventDispatcherPlay")
        .Title("ViewAnimationEventDispatcher.Play")
        .Category(category),
    Node<ViewAnimationEventDispatcherRegisterOnAnimationStart>(
        "Ostwick.ApplicationCore.ViewAnimationEventDispatcherRegisterOnAnimationStart")
        .Title("ViewAnimationEventDispatcher.RegisterOnAnimationStart")
        .Category(category),
    Node<ViewAnimationEventDispatcherRegisterOnAnimationEnd>(
        "Ostwick.ApplicationCore.ViewAnimationEventDispatcherRegisterOnAnimationEnd")
        .Title("ViewAnimationEventDispatcher.RegisterOnAnimationEnd")
        .Category(category),
    Node<ViewAnimationEventDispatcherRegisterOnEvent>(
        "Ostwick.ApplicationCore.ViewAnimationEventDispatcherRegisterOnEvent")
        .Title("ViewAnimationEventDispatcher.RegisterOnEvent")
        .Category(category),
};

} // namespace
} // namespace Ostwick::ApplicationCore
