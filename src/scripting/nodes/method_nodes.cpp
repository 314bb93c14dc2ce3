#include "engine/graph/named_event_unit.h"
#include "scripting/events/multiple_custom_event_unit.h"
#include "scripting/nodes/general_node_library.h"

// One graph calls another like a method. The call is a custom event with two arguments, the hook for the reply and
// the array of the call's own arguments; the reply is that hook, triggered with the array of the results.
namespace Ostwick::VisualScripting {
namespace {

constexpr std::string_view methodSuffix = "_Method";

class TriggerCustomMethod final : public MultipleCustomEventUnit {
public:
    int argumentCount = 0;
    int resultArgumentCount = 0;

private:
    void Definition() override {
        auto name = ValueInput<std::string>("name", "");
        auto target = SelfInput<Ref<GameObject>>("target");
        auto arguments = ValueInputs<Value>("argument_", argumentCount);
        for (int index = 0; index < resultArgumentCount; ++index)
            ValueOutput(NumberedKey("resultArgument_", index),
                        [=, this](Flow&) { return _resultArguments->Get(index); });
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            const Ref<GameObject> callee = flow.Get(target);
            const std::string eventName = flow.Get(name).append(methodSuffix);
            const Ref<List> values = List::ArrayOf(flow.Get(arguments));
            SendCustomEvent(callee, eventName, {Value::Of(AwaitReply(flow.Reference())), values});
        });
        _onComplete = ControlOutput("onComplete");
    }

    EventHook AwaitReply(const GraphReference& reference) {
        const auto data = reference->GetData<Data>(*this);
        const EventHook hook = NewHook("TriggerCustomMethod_", reference->GetMachine());
        const auto onReply = [this, reference, data, index = std::ssize(data->eventPoints)](const Value& reply) {
            _resultArguments = AsObjectArray(reply);
            data->UnregisterEventPoint(At(data->eventPoints, index));
            Trigger_OnEvent(reference, reply, _onComplete);
        };
        data->RegisterEventPoint(hook, {this, onReply});
        return hook;
    }

    ControlOut _onComplete = nullptr;
    Ref<List> _resultArguments;
};

class CustomMethod final : public NamedEventUnit {
public:
    int resultArgumentCount = 0;

private:
    void Definition() override {
        NamedEventUnit::Definition();
        auto results = ValueInputs<Value>("resultArgument_", resultArgumentCount);
        auto callbackEventHook = ValueInput<Value>("callbackEventHook");
        ValueOutput("callbackEventHook_", _callbackEventHook);
        GuardedAction("callback", ControlOut(), [=](Flow& flow) {
            const auto hook = flow.Get(callbackEventHook).As<EventHook>();
            EventBus::Trigger(hook, List::ArrayOf(flow.Get(results)));
        });
    }

    bool ShouldTrigger(Flow& flow, const Value& event) override {
        return EventNode::CompareNames(flow, _name, event.As<CustomEventArgs>().name, methodSuffix);
    }

    void AssignArguments(Flow& flow, const Value& event) override {
        const std::vector<Value> call = event.As<CustomEventArgs>().arguments;
        _callbackEventHook = At(call, 0);
        const Ref<List> values = AsObjectArray(At(call, 1));
        if (!values && !call[1].IsNone())
            throw InvalidCastError("The arguments of a method call must be an object array.");
        for (int index = 0; index < argumentCount; ++index)
            flow.Set(At(_arguments, index), values->Get(index));
    }

    Value _callbackEventHook;
};

const Registration registered[] = {
    GeneralNode<TriggerCustomMethod>("Ostwick.VisualScripting.TriggerCustomMethod")
        .Field("argumentCount", &TriggerCustomMethod::argumentCount)
        .Range(0, MaxArguments)
        .Field("resultArgumentCount", &TriggerCustomMethod::resultArgumentCount)
        .Range(0, MaxArguments),
    GeneralNode<CustomMethod>("Ostwick.VisualScripting.CustomMethod")
        .Field("argumentCount", &CustomMethod::argumentCount)
        .Range(0, MaxArguments)
        .Field("resultArgumentCount", &CustomMethod::resultArgumentCount)
        .Range(0, MaxArguments),
};

} // namespace
} // namespace Ostwick::VisualScripting
