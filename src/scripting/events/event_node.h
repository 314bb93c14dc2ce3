#pragma once

#include "foundation/prelude.h"

namespace Ostwick::VisualScripting {

/// What the four event node bases share. The argument of an event is a `Value`: none for an event without data.
class EventNode : public EventUnit {
public:
    struct Data : EventUnit::Data {
        Callback<> onTeardown;
    };

    Ref<ElementData> CreateData() const override { return New<Data>(); }
    /// Asks the frame-resumed flows to stop after their current step, lets go of what listening registered, then
    /// stops listening. Nothing when the instance is not listening.
    void StopListening(const GraphReference& reference) override;
    void Uninstantiate(const GraphReference& reference) override;

    /// Delivers an event at `trigger`.
    void Trigger(const GraphReference& reference, const Value& arguments = {}) {
        Deliver(reference, arguments, trigger);
    }

    /// Whether the input, trimmed and with `suffix` after it, is the called name in any letter case.
    static bool CompareNames(Flow& flow, ValueIn<std::string> name, std::string_view calledName,
                             std::string_view suffix = {});
    /// The prefix followed by a new GUID.
    static EventHook NewHook(std::string_view prefix, Ref<Object> target);

protected:
    /// Whether its hooks go on the event bus.
    virtual bool Registers() const { return true; }

    /// What `StopListening` lets go of once the flows are told to stop; nothing by default.
    virtual void Unlisten(const GraphReference& /*reference*/) {}

    /// Triggers a hook under `Guard`.
    void Fire(const GraphReference& reference, const EventHook& hook, const Value& arguments = {}) const;
    /// Runs `action` when the instance goes: the place to end a subscription to something outside the graph.
    void OnTeardown(const GraphReference& reference, const Callback<>& action) const;

    // Both run `deliver` under `Guard`: at once if the graph's object is active, later when it has become so, and
    // never if it is destroyed first.
    /// Later is the moment of activation, through a `WaitOnEnableComponent`.
    void WhenActive(const GraphReference& reference, const Callback<>& deliver);
    /// Later is the first frame that finds it active.
    Task<> PollUntilActive(GraphReference reference, Callback<> deliver);

    ControlOut trigger = nullptr;
};

/// Runs a delivery that was put off while its object was inactive, and then removes itself.
class WaitOnEnableComponent : public Scriptlet {
public:
    Callback<> onEnable;

private:
    void OnEnable() final;

    bool _hasRun = false;
};

/// The actions that end a node's subscriptions, filed under the object that the graph named for them.
class UnregisterActions {
public:
    void Add(const Ref<Object>& registerObject, const Callback<>& action);
    /// Runs and forgets those of one object.
    void Run(const Ref<Object>& registerObject);

private:
    std::unordered_map<Ref<Object>, Callback<>> _actions;
};

} // namespace Ostwick::VisualScripting
