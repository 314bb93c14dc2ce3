#pragma once

#include "scripting/events/event_node.h"

namespace Ostwick::VisualScripting {

/// An event node that listens on one hook for as long as its graph instance does, and starts "trigger" for each event.
class CustomEventUnit : public EventNode {
public:
    struct Data : EventNode::Data {
        EventHook hook;
        EventHandler handler;
    };

    Ref<ElementData> CreateData() const override { return New<Data>(); }
    void StartListening(const GraphReference& reference) override;

protected:
    /// For a node that overrides `GetHook`.
    CustomEventUnit() = default;
    /// For a node with one hook, made on first use, that all instances of its graph listen on.
    explicit CustomEventUnit(std::string hookPrefix) : _hookPrefix(std::move(hookPrefix)) {}

    /// Makes "trigger"; a derived node calls it after making its own ports.
    void Definition() override { trigger = ControlOutput("trigger"); }
    /// Asked each time an instance starts listening.
    virtual EventHook GetHook(const GraphReference& reference);

    /// Unregisters the instance's hook.
    void Unlisten(const GraphReference& reference) override;

    /// Fires, under `Guard`, the hook that this instance listens on or last did.
    void FireHook(const GraphReference& reference, const Value& arguments = {});

    /// The hook that `GetHook` gave last.
    EventHook _hook;

private:
    static const Registration registered;

    std::string _hookPrefix;
};

} // namespace Ostwick::VisualScripting
