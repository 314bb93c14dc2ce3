#pragma once

#include "engine/graph/event_bus.h"
#include "engine/graph/unit.h"

namespace Zendra {

/// Base of nodes that start flows. It tracks, for each instance, whether it listens and its frame-resumed flows.
class EventUnit : public Unit {
public:
    struct Data : ElementData {
        bool isListening = false;
        std::vector<Ref<Flow>> activeCoroutines;
    };

    /// Run each flow as a frame-resumed one.
    bool coroutine = false;

    Ref<ElementData> CreateData() const override { return New<Data>(); }
    void StartListening(const GraphReference& reference) override;
    /// Lets the frame-resumed flows finish their current step.
    void StopListening(const GraphReference& reference) override;
    /// Stops them at once.
    void Uninstantiate(const GraphReference& reference) override;
    bool IsListening(const GraphReference& reference) const;

    /// A delivery: a new flow, `ShouldTrigger`, `AssignArguments`, `Run`. Nothing when the instance is gone.
    void Deliver(const GraphReference& reference, const Value& arguments, ControlOut output);
    /// Runs a new flow from `output`, frame-resumed if `coroutine` is set.
    void Run(const Ref<Flow>& flow, ControlOut output) const;

    static void StopAllCoroutines(std::vector<Ref<Flow>> flows);

protected:
    virtual bool ShouldTrigger(Flow& /*flow*/, const Value& /*arguments*/) { return true; }
    virtual void AssignArguments(Flow& /*flow*/, const Value& /*arguments*/) {}
};

/// While it listens, starts "trigger" for each event of one name that is aimed at its "target" object.
class GameObjectEventUnit : public EventUnit {
public:
    Ref<ElementData> CreateData() const override;
    void StartListening(const GraphReference& reference) override;
    void StopListening(const GraphReference& reference) override;

protected:
    virtual std::string HookName() const = 0;
    void Definition() override;

private:
    struct Subscription;

    ValueIn<Ref<GameObject>> _target;
    ControlOut _trigger = nullptr;
};

/// The argument of a custom event on the bus.
struct CustomEventArgs {
    static constexpr std::string_view HookName = "Custom";

    std::string name;
    std::vector<Value> arguments;
};

/// Fires a named event at the graphs that listen to a scene object.
void SendCustomEvent(const Ref<GameObject>& target, std::string name, std::vector<Value> arguments = {});

} // namespace Zendra
