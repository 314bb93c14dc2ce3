#pragma once

#include "engine/core/value_traits.h"

namespace Zendra {

class Flow;
class Unit;
struct ControlOutputPort;

/// Where a flow goes on; null ends its branch.
using ControlOut = const ControlOutputPort*;

struct Port {
    const Unit* unit;
    std::string key;
};

struct ControlInputPort : Port {
    std::function<ControlOut(Flow&)> action;
};

struct ControlOutputPort : Port {
    const ControlInputPort* destination = nullptr;
};

struct ValueOutputPort : Port {
    const Type* type;
    /// Empty for a port that `Flow::Set` gives its value.
    std::function<Value(Flow&)> read;
};

struct ValueInputPort : Port {
    const Type* type;
    /// The literal that content gave, or the default. Without one, reading an unlinked port fails.
    std::optional<Value> constant;
    /// None stands for the graph's own object.
    bool noneMeansSelf = false;
    /// Content gave it a link or a literal.
    bool isConnected = false;
    const ValueOutputPort* source = nullptr;
    /// For a literal that refers to scene objects, and so differs between the copies of a template: where each
    /// machine keeps its own.
    int instanceSlot = -1;
};

using ValueOut = const ValueOutputPort*;

/// A value input that is read as a T.
template <class T>
class ValueIn {
public:
    ValueIn() = default;
    explicit ValueIn(const ValueInputPort& port) : _port(&port) {}

    bool IsConnected() const { return GetPort().isConnected; }
    const ValueInputPort& GetPort() const {
        if (!_port)
            ThrowNullReference();
        return *_port;
    }

private:
    const ValueInputPort* _port = nullptr;
};

} // namespace Zendra
