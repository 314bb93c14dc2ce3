/*
 * Builds a node's ports while its Definition runs, and gives its failures one way out. Each port
 * lives in a list that the node owns, and the handles given out are addresses into those lists. A
 * control input's closure returns such a handle to say where the flow goes on.
 */
#include "engine/graph/unit.h"

#include "engine/core/log.h"

#include <algorithm>

#include <fmt/format.h>

namespace Zendra {
namespace {

template <class PortKind>
PortKind& AddPort(std::list<PortKind>& ports, PortKind port) {
    // Keys are unique within one list only, so an input and an output may share a key.
    if (std::ranges::find(ports, port.key, &Port::key) != ports.end())
        throw InvalidImplementationError(fmt::format("{} has two ports \"{}\".", port.unit->ToString(), port.key));
    // A std::list never moves its elements, so this address stays good while later ports are
    // added.
    return ports.emplace_back(std::move(port));
}

const auto registered = Class<Unit>("Zendra.Unit");

} // namespace

Unit::Unit() = default;
Unit::~Unit() = default;

std::string Unit::ToString() const {
    return fmt::format("{} \"{}\"", GetType().ShortName(), _id);
}

void Unit::Report(const GraphReference& reference, const std::exception_ptr& error) const {
    reference->SetException(*this, error);
    Log::Exception(error, reference->GetGameObject());
}

void Unit::ControlInput(std::string key, std::function<ControlOut(Flow&)> action) {
    AddPort(_controlInputs, {{this, std::move(key)}, std::move(action)});
}

ControlOut Unit::ControlOutput(std::string key) {
    return &AddPort(_controlOutputs, {{this, std::move(key)}});
}

ControlOut Unit::Action(std::string enter, std::string exit, ActionBody body) {
    // Made before the input, whose closure captures the handle.
    const ControlOut next = ControlOutput(std::move(exit));
    ControlInput(std::move(enter), [next, body = std::move(body)](Flow& flow) {
        // A throw leaves the closure here, so the exit is not returned.
        body(flow);
        return next;
    });
    return next;
}

ControlOut Unit::GuardedAction(std::string enter, std::string exit, ActionBody body) {
    const ControlOut next = ControlOutput(std::move(exit));
    GuardedAction(std::move(enter), next, std::move(body));
    return next;
}

void Unit::GuardedAction(std::string enter, ControlOut exit, ActionBody body) {
    ControlInput(std::move(enter), [this, exit, body = std::move(body)](Flow& flow) {
        // The result is ignored on purpose: the exit follows a failed body as well.
        Guard(flow, [&] { body(flow); });
        return exit;
    });
}

std::string Unit::NumberedKey(std::string_view prefix, int index) {
    return fmt::format("{}{}", prefix, index);
}

const ValueInputPort& Unit::AddValueInput(std::string key, const Type& type, std::optional<Value> fallback,
                                          bool noneMeansSelf) {
    return AddPort(_valueInputs, {{this, std::move(key)}, &type, std::move(fallback), noneMeansSelf});
}

ValueOut Unit::AddValueOutput(std::string key, const Type& type, std::function<Value(Flow&)> read) {
    return &AddPort(_valueOutputs, {{this, std::move(key)}, &type, std::move(read)});
}

} // namespace Zendra
