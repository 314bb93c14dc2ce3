/*
 * Graph nodes that send named events and that run part of a graph when one arrives. A subscribing
 * node wraps its handler in a Subscription, which registers itself with the notification center
 * and is ended when the graph instance is torn down. When an event arrives, the handler first
 * stores the sender and data in the node's outputs and then triggers an event hook, so that the
 * flow it starts can read them.
 */
#include "appcore/notifications/notification_center.h"
#include "appcore/required_key.h"
#include "scripting/events/custom_event_unit.h"
#include "scripting/events/multiple_custom_event_unit.h"
#include "scripting/linked_input.h"

namespace Ostwick::ApplicationCore {
namespace {

using NotificationCenter::Subscriber;

/// A subscription on behalf of a graph instance, which hears nothing once that is gone.
class Subscription final : public Object {
public:
    // Subscribes at once, so `_key` and `_deliver` must be set by then; an event may arrive as
    // soon as the constructor is done.
    Subscription(GraphReference reference, std::string key, Subscriber deliver, bool once)
        : _reference(std::move(reference)), _key(std::move(key)), _deliver(std::move(deliver)), _once(once) {
        NotificationCenter::SubscribeOnEvent(_key, AsSubscriber());
    }

    // Subscribing and unsubscribing each build a new callback, so removal relies on two callbacks
    // for the same object and method being equal.
    Subscriber AsSubscriber() { return {this, &Subscription::OnEvent}; }

    // An empty `_deliver` marks the subscription as ended, so the teardown after a single delivery
    // does nothing more.
    void End() {
        if (std::exchange(_deliver, nullptr))
            NotificationCenter::UnsubscribeOnEvent(_key, AsSubscriber());
    }

private:
    // The handler is copied before End clears it. Ending before delivering means that a handler
    // which sends the same event again does not reach a one-time subscription twice. If the graph
    // instance is gone, an empty callback is called instead.
    void OnEvent(const Value& sender, const Value& eventData) {
        const Subscriber deliver = _reference ? _deliver : nullptr;
        if (_once)
            End();
        deliver(sender, eventData);
    }

    GraphReference _reference;
    std::string _key;
    Subscriber _deliver;
    bool _once;
};

class NotificationCenterSendEventNode final : public Unit {
    void Definition() override {
        auto key = ValueInput<std::optional<std::string>>("key", std::nullopt);
        auto sender = ValueInput<Value>("sender", nullptr);
        auto eventData = ValueInput<Value>("eventData", nullptr);
        GuardedAction("enter", "exit", [=](Flow& flow) {
            const Value from = VisualScripting::GetIfLinked(flow, sender);
            const Value data = VisualScripting::GetIfLinked(flow, eventData);
            NotificationCenter::SendEvent(RequiredKey(flow, key), from, data);
        });
    }
};

/// Runs "onComplete" for every event of a name.
class NotificationCenterSubscribeOnEvent final : public VisualScripting::MultipleCustomEventUnit2 {
    static const Registration registered;

    void Definition() override {
        auto key = ValueInput<std::optional<std::string>>("key", std::nullopt);
        ValueOutput("sender", _sender);
        ValueOutput("eventData", _eventData);
        Action("enter", "exit", [=, this](Flow& flow) { Subscribe(flow.Reference(), RequiredKey(flow, key)); });
        _onComplete = ControlOutput("onComplete");
        MultipleCustomEventUnit2::Definition();
    }

    // The key is part of the hook's name, so events of different names trigger different hooks.
    // Entering the node again adds another subscription and does not replace the first.
    void Subscribe(const GraphReference& reference, const std::string& key) {
        const EventHook hook = GetEventHook("NotificationCenterSubscribeOnEvent_" + key, _onComplete, reference).hook;
        const auto deliver = [=, this](const Value& sender, const Value& eventData) {
            // Both outputs are set before the trigger, because the flow it starts may read them.
            // They hold the latest event until the next one overwrites them.
            _sender = sender;
            _eventData = eventData;
            EventBus::Trigger(hook);
        };
        OnTeardown(reference,
                   {New<Subscription>(reference, key, Subscriber(this, deliver), false), &Subscription::End});
    }

    ControlOut _onComplete = nullptr;
    Value _sender;
    Value _eventData;
};

/// Runs "trigger" in every instance of its graph for the events of a name.
class NotificationCenterSubscribeOnEventNode final : public VisualScripting::CustomEventUnit {
public:
    NotificationCenterSubscribeOnEventNode() : CustomEventUnit("NotificationCenterSubscribeOnEvent_Event_") {}

    // Read when "enter" runs, so a later change does not affect a subscription already made. When
    // true, the subscription ends with its first event, and entering again makes a new one.
    bool onceCall = false;

private:
    void Definition() override {
        auto key = ValueInput<std::optional<std::string>>("key", std::nullopt);
        ValueOutput("sender", _sender);
        ValueOutput("eventData", _eventData);
        ValueOutput("subscribedCallback", _subscribedCallback);
        Action("enter", "exit", [=, this](Flow& flow) { Subscribe(flow.Reference(), RequiredKey(flow, key)); });
        CustomEventUnit::Definition();
    }

    // The hook is found from the graph reference without the key, so subscriptions to several
    // names from one instance all run the same "trigger".
    void Subscribe(const GraphReference& reference, const std::string& key) {
        const auto deliver = [this, hook = GetHook(reference)](const Value& sender, const Value& eventData) {
            _sender = sender;
            _eventData = eventData;
            EventBus::Trigger(hook);
        };
        const auto subscription = New<Subscription>(reference, key, Subscriber(this, deliver), onceCall);
        // The output is the callback that the center holds, not `deliver`, so a graph can pass it
        // to UnsubscribeOnEvent with the same key. After a second subscription it refers to the
        // newer one.
        _subscribedCallback = Value::Of(subscription->AsSubscriber());
        OnTeardown(reference, {subscription, &Subscription::End});
    }

    Value _sender;
    Value _eventData;
    Value _subscribedCallback;

    static const Registration registered;
};

constexpr std::string_view category = "_Ostwick/ApplicationCore/NotificationCenter";

const Registration NotificationCenterSubscribeOnEvent::registered =
    Node<NotificationCenterSubscribeOnEvent>("Ostwick.ApplicationCore.NotificationCenterSubscribeOnEvent")
        .Title("NotificationCenter.SubscribeOnEvent")
        .Category(category)
        .State("_sender", &NotificationCenterSubscribeOnEvent::_sender)
        .State("_eventData", &NotificationCenterSubscribeOnEvent::_eventData);

const Registration NotificationCenterSubscribeOnEventNode::registered =
    Node<NotificationCenterSubscribeOnEventNode>("Ostwick.ApplicationCore.NotificationCenterSubscribeOnEventNode")
        .Title("NotificationCenter.SubscribeOnEvent (old)")
        .Category(category)
        .Field("onceCall", &NotificationCenterSubscribeOnEventNode::onceCall)
        .Label("Once call")
        .State("_sender", &NotificationCenterSubscribeOnEventNode::_sender)
        .State("_eventData", &NotificationCenterSubscribeOnEventNode::_eventData)
        .State("_subscribedCallback", &NotificationCenterSubscribeOnEventNode::_subscribedCallback);

const Registration registered[] = {
    Node<NotificationCenterSendEventNode>("Ostwick.ApplicationCore.NotificationCenterSendEventNode")
        .Title("NotificationCenter.SendEvent")
        .Category(category),
};

} // namespace
} // namespace Ostwick::ApplicationCore
