/*
 * Carries a call from TriggerCustomMethod to CustomMethod and the results back. Trigger listens on
 * a fresh hook and sends the event; CustomMethod matches the name, unpacks the arguments and hands
 * the hook out through a port. When its "callback" is entered, the results go to the hook wired
 * back in, and the caller stores them and starts "onComplete" in a new flow. "exit" belongs to the
 * sending and does not wait for that reply.
 */
#include "engine/graph/named_event_unit.h"
#include "scripting/events/multiple_custom_event_unit.h"
#include "scripting/nodes/general_node_library.h"

// One graph calls another like a method. The call is a custom event with two arguments, the hook for the reply and
// the array of the call's own arguments; the reply is that hook, triggered with the array of the results.
namespace Ostwick::VisualScripting {
namespace {

// Both ends must use the same suffix: a call to "Open" is sent as "Open_Method", and CustomMethod
// passes the suffix to its name comparison.
constexpr std::string_view methodSuffix = "_Method";

class TriggerCustomMethod final : public MultipleCustomEventUnit {
public:
    int argumentCount = 0;
    int resultArgumentCount = 0;

private:
    void Definition() override {
        _name = ValueInput<std::string>("name", "");
        _target = SelfInput<Ref<GameObject>>("target");
        _arguments = ValueInputs<Value>("argument_", argumentCount, Value());
        // Without this, running Definition again would add the new outputs behind those of the run
        // before.
        _resultArgumentOutputs.clear();
        for (int index = 0; index < resultArgumentCount; ++index)
            _resultArgumentOutputs.push_back(ValueOutput(NumberedKey("resultArgument_", index),
                                                         [=, this](Flow&) { return _resultArguments->Get(index); }));
        GuardedAction("enter", "exit", [this](Flow& flow) { Trigger(flow); });
        _onComplete = ControlOutput("onComplete");
        MultipleCustomEventUnit::Definition();
    }

    /// Sends the call, with a new hook for its reply.
    void Trigger(Flow& flow) {
        // The inputs are read before the reply listener is registered, so one that throws leaves
        // no listener behind.
        const Ref<GameObject> callee = flow.Get(_target);
        const std::string name = flow.Get(_name);
        const Ref<List> values = List::ArrayOf(flow.Get(_arguments));
        const GraphReference& reference = flow.Reference();
        const auto data = reference->GetData<Data>(*this);
        const EventHook hook = GetHook_Complete(reference);
        // The handler holds its own copies of the graph reference and the data handle, because it
        // can run after the calling flow, which lent the reference, has ended.
        const auto onReply = [this, reference, data, index = std::ssize(data->eventPoints)](const Value& reply) {
            // The results must be stored before onComplete runs, since the output ports read them
            // from this member.
            _resultArguments = AsObjectArray(reply);
            data->UnregisterEventPoint(At(data->eventPoints, index));
            TriggerOnComplete(reference, reply);
        };
        // The listener has to be in place before the event goes out: a method that replies at once
        // would otherwise trigger a hook nobody listens to.
        data->RegisterEventPoint(hook, {this, onReply});
        // The order is fixed, as AssignArguments takes the hook from 0 and the array from 1. Three
        // call arguments still travel as one array, so the event has two arguments whatever
        // argumentCount is.
        SendCustomEvent(callee, name + std::string(methodSuffix), {Value::Of(hook), values});
    }

    // The member keeps only the newest hook. Trigger works with its own copy, so a second call
    // does not change the hook of the first.
    EventHook GetHook_Complete(const GraphReference& reference) {
        return _hook_Complete = NewHook("TriggerCustomMethod_", reference->GetMachine());
    }

    void TriggerOnComplete(const GraphReference& reference, const Value& reply) {
        if (!reference)
            return;
        const auto flow = New<Flow>(reference);
        if (!ShouldTrigger(*flow, reply))
            return;
        AssignArguments(*flow, reply);
        RunOnComplete(flow);
    }

    void RunOnComplete(const Ref<Flow>& flow) const { Run(flow, _onComplete); }

    ValueIn<std::string> _name;
    ValueIn<Ref<GameObject>> _target;
    std::vector<ValueIn<Value>> _arguments;
    std::vector<ValueOut> _resultArgumentOutputs;
    ControlOut _onComplete = nullptr;

    Ref<List> _resultArguments;
    EventHook _hook_Complete;

    static const Registration registered;
};

class CustomMethod final : public NamedEventUnit {
public:
    int resultArgumentCount = 0;

private:
    void Definition() override {
        NamedEventUnit::Definition();
        GuardedAction("callback", ControlOut(), [this](Flow& flow) { TriggerCallback(flow); });
        _resultArgumentInputs = ValueInputs<Value>("resultArgument_", resultArgumentCount, Value());
        // The reply goes to the hook wired in here, not to _callbackEventHook, which the next call
        // overwrites. A graph that replies late can keep the hook of its own call.
        _callbackEventHookInput = ValueInput<Value>("callbackEventHook", Value());
        ValueOutput("callbackEventHook_", _callbackEventHook);
    }

    bool ShouldTrigger(Flow& flow, const Value& event) override {
        return EventNode::CompareNames(flow, _name, event.As<CustomEventArgs>().name, methodSuffix);
    }

    void AssignArguments(Flow& flow, const Value& event) override {
        const std::vector<Value> call = event.As<CustomEventArgs>().arguments;
        _callbackEventHook = At(call, 0);
        const Ref<List> values = AsObjectArray(At(call, 1));
        // AsObjectArray gives null for none and for a wrong type alike; the second test lets only
        // the wrong type count as a cast error.
        if (!values && !call[1].IsNone())
            throw InvalidCastError("The arguments of a method call must be an object array.");
        // The receiver's own count rules: if three arguments are sent and argumentCount is 2, the
        // third is never read.
        for (int index = 0; index < argumentCount; ++index)
            flow.Set(At(_arguments, index), values->Get(index));
    }

    /// Sends the reply; the flow ends here.
    void TriggerCallback(Flow& flow) {
        const auto hook = flow.Get(_callbackEventHookInput).As<EventHook>();
        EventBus::Trigger(hook, List::ArrayOf(flow.Get(_resultArgumentInputs)));
    }

    std::vector<ValueIn<Value>> _resultArgumentInputs;
    ValueIn<Value> _callbackEventHookInput;

    Value _callbackEventHook;

    static const Registration registered;
};

const Registration TriggerCustomMethod::registered =
    GeneralNode<TriggerCustomMethod>("Ostwick.VisualScripting.TriggerCustomMethod")
        .Field("argumentCount", &TriggerCustomMethod::argumentCount)
        .Range(0, MaxArguments)
        .Field("resultArgumentCount", &TriggerCustomMethod::resultArgumentCount)
        .Range(0, MaxArguments)
        .State("_resultArguments", &TriggerCustomMethod::_resultArguments)
        .State("_hook_Complete", &TriggerCustomMethod::_hook_Complete);

const Registration CustomMethod::registered = GeneralNode<CustomMethod>("Ostwick.VisualScripting.CustomMethod")
                                                  .Field("argumentCount", &CustomMethod::argumentCount)
                                                  .Range(0, MaxArguments)
                                                  .Field("resultArgumentCount", &CustomMethod::resultArgumentCount)
                                                  .Range(0, MaxArguments)
                                                  .State("_callbackEventHook", &CustomMethod::_callbackEventHook);

} // namespace
} // namespace Ostwick::VisualScripting
