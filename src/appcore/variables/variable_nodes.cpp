/*
 * Graph nodes that read, store and wait for variables in the shared store, with their entries in
 * the type table. A node declares its ports in `Definition`, and its enter action takes the key
 * through `RequiredKey`, which throws when there is none. Reading and waiting nodes keep the
 * result in `_value`, the field given to the output port; waiting nodes fill it before they fire
 * their trigger. They also hand on the action that ends their subscription, to be run at teardown.
 */
#include "appcore/required_key.h"
#include "appcore/variables/variables_storage_center.h"
#include "scripting/events/custom_event_unit.h"
#include "scripting/events/multiple_custom_event_unit.h"

namespace Ostwick::ApplicationCore {
namespace {

using VisualScripting::CustomEventUnit;
using VisualScripting::MultipleCustomEventUnit;
using VisualScripting::MultipleCustomEventUnit2;
using Store = VariablesStorageCenter;

/// Keeps what `Read` gives for the key.
template <auto Read>
class ReadingNode final : public Unit {
    static const Registration registered;

    void Definition() override {
        auto key = ValueInput<std::optional<std::string>>("key", std::nullopt);
        ValueOutput("value", _value);
        // A snapshot taken on entry: later changes do not reach the port until the node is entered
        // again. A key that is not defined gives an empty value, not an error.
        GuardedAction("enter", "exit", [=, this](Flow& flow) { _value = Read(RequiredKey(flow, key)); });
    }

    Value _value;
};

template <class T>
class StoringNode final : public Unit {
    void Definition() override {
        auto key = ValueInput<std::optional<std::string>>("key", std::nullopt);
        auto value = ValueInput<T>("value", nullptr);
        GuardedAction("enter", "exit", [=](Flow& flow) {
            // Taken in a statement of its own because C++ leaves the evaluation order of arguments
            // open: a missing key throws before the value input is evaluated.
            const std::string name = RequiredKey(flow, key);
            Store::SetVariable(name, flow.Get(value));
        });
    }
};

using VariablesStorageCenterGetVariableNode = ReadingNode<Store::GetVariable>;
using VariablesStorageCenterGetGameObjectNode = ReadingNode<Store::GetGameObject>;
using VariablesStorageCenterSetVariableNode = StoringNode<Value>;
using VariablesStorageCenterSetGameObjectNode = StoringNode<Ref<GameObject>>;

/// Subscribes, and gives the action that unsubscribes.
Callback<> FollowChanges(const std::string& key, const Store::ChangeCallback& callback) {
    Store::SubscribeOnChangeVariable(key, callback);
    // Both parameters are captured by copy, so the action stays valid after the caller's arguments
    // are gone and removes the very callback that was added.
    return [=] { Store::UnsubscribeOnChangeVariable(key, callback); };
}

/// Delivers a variable's value as soon as there is one, and again at every change.
class GlobalVariablesGet final : public MultipleCustomEventUnit2 {
public:
    /// Stored graphs carry these two settings; neither has an effect.
    enum class GetKind { Default, GetOrWaitCreate, GetOrWaitCreateOrUpdate };
    GetKind getType = GetKind::Default;
    bool callOnlyWhenNotNull = false;

private:
    void Definition() override {
        auto key = ValueInput<std::optional<std::string>>("key", std::nullopt);
        ValueOutput("value", _value);
        Action("enter", "exit", [=, this](Flow& flow) { Follow(flow.Reference(), RequiredKey(flow, key)); });
        _onComplete = ControlOutput("onComplete");
        MultipleCustomEventUnit2::Definition();
    }

    // Waits for the first value, then follows the changes. For an undefined key "score", storing 5
    // runs `onFirstValue` with 5, which subscribes `onChange`; the same `Set` then reports the
    // change from none to 5, and `onChange` drops it. Storing 6 next reports the change from 5 to
    // 6, which is announced.
    void Follow(const GraphReference& reference, const std::string& key) {
        const EventHook hook = GetEventHook("GlobalVariablesGet_" + key, _onComplete, reference).hook;
        // Read before the wait starts, because the key is already defined by the time the first
        // value arrives. A key that exists has no create step and so no echo.
        const bool awaitsCreation = !Store::IsDefined(key);
        const auto onFirstValue = [=, this](const Value& first) {
            Announce(reference, hook, first);
            // The set that creates a key goes on to report its value as a change, which was just delivered.
            auto onChange = [=, this, echoIsDue = awaitsCreation && !first.IsNone()](const Value& value,
                                                                                     const Value& previous) mutable {
                // The flag is needed beside the test of `previous`, as a key that was cleared also
                // changes from none later on, and that must be announced. A key created with none
                // has no echo, so the flag starts false and the first real value gets through.
                if (echoIsDue && previous.IsNone())
                    echoIsDue = false;
                else
                    Announce(reference, hook, value);
            };
            OnTeardown(reference, FollowChanges(key, {this, onChange}));
        };
        // If a value is already there, `onFirstValue` has run by the time the store call returns,
        // and the withdrawal is null.
        OnTeardown(reference, Store::GetOrWaitAddVariable(key, {this, onFirstValue}));
    }

    void Announce(const GraphReference& reference, const EventHook& hook, const Value& value) {
        if (!reference)
            return;
        // Set before the trigger, so that the flow it starts reads this value at the output.
        _value = value;
        EventBus::Trigger(hook);
    }

    ControlOut _onComplete = nullptr;
    Value _value;

    static const Registration registered;
};

/// Delivers a variable's value once for each entry, as soon as there is one.
class VariablesStorageCenterGetOrWaitCreateVariableNode final : public MultipleCustomEventUnit {
    static const Registration registered;

    void Definition() override {
        auto key = ValueInput<std::optional<std::string>>("key", std::nullopt);
        ValueOutput("value", _value);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            const std::string name = RequiredKey(flow, key);
            // Made before the store is asked, since a value that is already there is delivered
            // inside that call and needs the point. Each entry makes its own point, so overlapping
            // waits fire separately.
            const auto point = ListenPerCall(flow, "VariablesStorageCenterGetOrWaitCreateVariableEvent_", trigger);
            // The graph reference is taken out now because `flow` belongs to this action, while
            // the delivery may come much later.
            const auto deliver = [this, point, reference = flow.Reference()](const Value& value) {
                _value = value;
                Fire(reference, point->hook);
                point->Unregister();
            };
            // Ending the point early withdraws the wait. After a delivery the withdrawal has
            // nothing left to do, because the one-shot entry leaves its list before it calls back.
            point->OnUnregistered(Store::GetOrWaitAddVariable(name, {this, deliver}));
        });
        trigger = ControlOutput("trigger");
    }

    Value _value;
};

/// Delivers a published scene object once for each entry, to every instance of its graph.
class VariablesStorageCenterGetOrWaitCreateGameObjectNode final : public CustomEventUnit {
public:
    VariablesStorageCenterGetOrWaitCreateGameObjectNode()
        : CustomEventUnit("VariablesStorageCenterGetOrWaitCreateGameObjectEvent_") {}

private:
    void Definition() override {
        auto key = ValueInput<std::optional<std::string>>("key", std::nullopt);
        ValueOutput("value", _value);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            // The value that creates a key arrives unfiltered: storing 5 under a new key delivers
            // 5, though it is no scene object. With a key that exists already, the wait is for a
            // live object.
            const auto deliver = [this, reference = flow.Reference()](const Value& value) {
                _value = value;
                FireHook(reference);
            };
            // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): the analyzer supposes the captured `this` null
            OnTeardown(flow.Reference(), Store::GetOrWaitAddGameObject(RequiredKey(flow, key), {this, deliver}));
        });
        CustomEventUnit::Definition();
    }

    Value _value;

    static const Registration registered;
};

/// Delivers the later changes of a variable to every instance of its graph.
class VariablesStorageCenterSubscribeOnChangeVariableNode final : public CustomEventUnit {
public:
    VariablesStorageCenterSubscribeOnChangeVariableNode()
        : CustomEventUnit("VariablesStorageCenterSubscribeOnChangeValueEvent_") {}

    // Read when the node is entered: a subscription made earlier keeps the mode it started with.
    bool callOnce = false;

private:
    void Definition() override {
        auto key = ValueInput<std::optional<std::string>>("key", std::nullopt);
        ValueOutput("value", _value);
        ValueOutput("previousValue", _previousValue);
        GuardedAction("enter", "exit", [=, this](Flow& flow) { Subscribe(flow.Reference(), RequiredKey(flow, key)); });
        CustomEventUnit::Definition();
    }

    // Nothing is delivered for the value already stored. The key need not exist yet: storing 5 as
    // its first value is reported as a change from none to 5.
    void Subscribe(const GraphReference& reference, const std::string& key) {
        const auto deliver = [=, this](const Value& value, const Value& previous) {
            if (!reference)
                return;
            _value = value;
            _previousValue = previous;
            FireHook(reference);
        };
        OnTeardown(reference, callOnce ? Store::SubscribeOnceChangeVariable(key, {this, deliver})
                                       : FollowChanges(key, {this, deliver}));
    }

    Value _value;
    Value _previousValue;

    static const Registration registered;
};

// Returns the unfinished builder, so a caller can still add fields and state before it becomes a
// `Registration`.
template <class T>
Node<T> StoreNode(std::string_view name, std::string_view title) {
    return Node<T>(name).Title(title).Category("_Ostwick/ApplicationCore/VariablesStorageCenter");
}

const Registration getKind = Enum<GlobalVariablesGet::GetKind>(
    "Ostwick.ApplicationCore.GlobalVariablesGet.GetType",
    {{"Default", GlobalVariablesGet::GetKind::Default},
     {"GetOrWaitCreate", GlobalVariablesGet::GetKind::GetOrWaitCreate},
     {"GetOrWaitCreateOrUpdate", GlobalVariablesGet::GetKind::GetOrWaitCreateOrUpdate}});

const Registration GlobalVariablesGet::registered =
    Node<GlobalVariablesGet>("Ostwick.ApplicationCore.GlobalVariablesGet")
        .Title("GlobalVariables.Get")
        .Category("_Ostwick/ApplicationCore/GlobalVariables")
        .Field("getType", &GlobalVariablesGet::getType)
        .Label("GetType")
        .Field("callOnlyWhenNotNull", &GlobalVariablesGet::callOnlyWhenNotNull)
        .Label("CallOnlyWhenNotNull")
        .State("_value", &GlobalVariablesGet::_value);

// The static member is specialized for each alias, since each needs a name and title of its own.
// Being a member, its initializer may also name the private `_value`.
template <>
const Registration VariablesStorageCenterGetVariableNode::registered =
    StoreNode<VariablesStorageCenterGetVariableNode>("Ostwick.ApplicationCore.VariablesStorageCenterGetVariableNode",
                                                     "VariablesStorageCenter.GetVariable")
        .State("_value", &VariablesStorageCenterGetVariableNode::_value);

template <>
const Registration VariablesStorageCenterGetGameObjectNode::registered =
    StoreNode<VariablesStorageCenterGetGameObjectNode>(
        "Ostwick.ApplicationCore.VariablesStorageCenterGetGameObjectNode", "VariablesStorageCenter.GetGameObject")
        .State("_value", &VariablesStorageCenterGetGameObjectNode::_value);

const Registration VariablesStorageCenterGetOrWaitCreateVariableNode::registered =
    StoreNode<VariablesStorageCenterGetOrWaitCreateVariableNode>(
        "Ostwick.ApplicationCore.VariablesStorageCenterGetOrWaitCreateVariableNode",
        "VariablesStorageCenter.GetOrWaitCreateVariable")
        .State("_value", &VariablesStorageCenterGetOrWaitCreateVariableNode::_value);

const Registration VariablesStorageCenterGetOrWaitCreateGameObjectNode::registered =
    StoreNode<VariablesStorageCenterGetOrWaitCreateGameObjectNode>(
        "Ostwick.ApplicationCore.VariablesStorageCenterGetOrWaitCreateGameObjectNode",
        "VariablesStorageCenter.GetOrWaitCreateGameObject")
        .State("_value", &VariablesStorageCenterGetOrWaitCreateGameObjectNode::_value);

const Registration VariablesStorageCenterSubscribeOnChangeVariableNode::registered =
    StoreNode<VariablesStorageCenterSubscribeOnChangeVariableNode>(
        "Ostwick.ApplicationCore.VariablesStorageCenterSubscribeOnChangeVariableNode",
        "VariablesStorageCenter.SubscribeOnChangeVariable")
        .Field("callOnce", &VariablesStorageCenterSubscribeOnChangeVariableNode::callOnce)
        .Label("Call Once")
        .State("_value", &VariablesStorageCenterSubscribeOnChangeVariableNode::_value)
        .State("_previousValue", &VariablesStorageCenterSubscribeOnChangeVariableNode::_previousValue);

// The storing nodes have no fields or state to register, so their entries need no access to
// private members.
const Registration registered[] = {
    StoreNode<VariablesStorageCenterSetVariableNode>("Ostwick.ApplicationCore.VariablesStorageCenterSetVariableNode",
                                                     "VariablesStorageCenter.SetVariable"),
    StoreNode<VariablesStorageCenterSetGameObjectNode>(
        "Ostwick.ApplicationCore.VariablesStorageCenterSetGameObjectNode", "VariablesStorageCenter.SetGameObject"),
};

} // namespace
} // namespace Ostwick::ApplicationCore
