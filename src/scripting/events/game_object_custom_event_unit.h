#pragma once

#include "scripting/events/event_point_unit.h"

namespace Ostwick::VisualScripting {

/// An event node whose hooks are a plain event key aimed at the graph's object, so that code outside the graphs can
/// fire them. All its points go when the instance stops listening.
class GameObjectCustomEventUnit : public EventPointUnit {
public:
    bool ignoreCallingWhenDisabledOrWaitEnable = false;

    void StartListening(const GraphReference& reference) override;

protected:
    /// The event key and the output to register whenever listening starts; none by default.
    virtual std::pair<std::string, ControlOut> GetDefaultControlOutput() const { return {}; }

    /// Unregisters every point of the instance: the default output's and those of entries.
    void Unlisten(const GraphReference& reference) override;

    /// Every call registers one more point.
    HookRegistration GetEventHook(std::string eventKey, ControlOut output, const GraphReference& reference);
    HookRegistration GetCustomEventData2(const GraphReference& reference, const EventHook& hook, ControlOut output);
};

} // namespace Ostwick::VisualScripting
