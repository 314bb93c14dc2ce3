#pragma once

#include "engine/core/reflection.h"
#include "engine/graph/flow.h"

#include <list>

namespace Zendra {

/// A graph node. It belongs to the graph asset, so its fields are shared by all instances of the graph; only its
/// element data exists once for each instance.
class Unit : public Object {
public:
    Unit();
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;
    ~Unit() override;

    /// Its type and its name in the graph.
    std::string ToString() const override;

    /// Null when it keeps nothing for each instance.
    virtual Ref<ElementData> CreateData() const { return nullptr; }
    /// The machine was enabled, or got this graph while enabled.
    virtual void StartListening(const GraphReference& /*reference*/) {}
    virtual void StopListening(const GraphReference& /*reference*/) {}
    /// The instance is about to go; its element data is still there.
    virtual void Uninstantiate(const GraphReference& /*reference*/) {}

    /// Makes the ports, once, after the settings were loaded.
    void Define() { Definition(); }
    const std::list<ControlInputPort>& ControlInputs() const { return _controlInputs; }
    const std::list<ControlOutputPort>& ControlOutputs() const { return _controlOutputs; }
    const std::list<ValueInputPort>& ValueInputs() const { return _valueInputs; }
    const std::list<ValueOutputPort>& ValueOutputs() const { return _valueOutputs; }

    /// The convention for failures: one in `body` is attached to this node for that instance, logged with the graph's
    /// object as context, and goes no further. Returns whether it succeeded.
    template <class Body>
    bool Guard(const GraphReference& reference, Body&& body) const {
        try {
            body();
            return true;
        } catch (...) {
            Report(reference, std::current_exception());
            return false;
        }
    }
    template <class Body>
    bool Guard(const Flow& flow, Body&& body) const {
        return Guard(flow.Reference(), std::forward<Body>(body));
    }
    /// Attaches and logs a failure.
    void Report(const GraphReference& reference, const std::exception_ptr& error = std::current_exception()) const;

protected:
    using ActionBody = std::function<void(Flow&)>;

    /// Makes the ports with the calls below. Their closures may capture `this` and port handles.
    virtual void Definition() = 0;

    void ControlInput(std::string key, std::function<ControlOut(Flow&)> action);
    ControlOut ControlOutput(std::string key);

    /// A control input that runs `body` and goes on at a new control output, which is returned.
    /// A failure ends the flow and reaches whoever started it.
    ControlOut Action(std::string enter, std::string exit, ActionBody body);
    /// As `Action`, under `Guard`: after a failure it goes on at the exit too.
    ControlOut GuardedAction(std::string enter, std::string exit, ActionBody body);
    /// Goes on at an output that exists already; null ends the flow there.
    void GuardedAction(std::string enter, ControlOut exit, ActionBody body);

    /// Without a default: it must be connected.
    template <class T>
    ValueIn<T> ValueInput(std::string key) {
        return ValueIn<T>(AddValueInput(std::move(key), TypeOf<T>(), std::nullopt, false));
    }
    template <class T>
    ValueIn<T> ValueInput(std::string key, const std::type_identity_t<T>& fallback) {
        return ValueIn<T>(AddValueInput(std::move(key), TypeOf<T>(), Value::Of(fallback), false));
    }
    /// An input where none stands for the graph's own object, or its component.
    template <class T>
    ValueIn<T> SelfInput(std::string key) {
        return ValueIn<T>(AddValueInput(std::move(key), TypeOf<T>(), Value(), true));
    }
    /// The inputs `prefix`0, `prefix`1, …, all with the default if one is given.
    template <class T, class... Fallback>
    std::vector<ValueIn<T>> ValueInputs(std::string_view prefix, int count, const Fallback&... fallback) {
        std::vector<ValueIn<T>> inputs;
        inputs.reserve(std::max(count, 0));
        for (int index = 0; index < count; ++index)
            inputs.push_back(ValueInput<T>(NumberedKey(prefix, index), fallback...));
        return inputs;
    }

    /// Reads a field of this node, or calls `source(flow)`, on every read.
    template <class Source>
    ValueOut ValueOutput(std::string key, Source&& source) {
        if constexpr (std::is_invocable_v<Source&, Flow&>) {
            return AddValueOutput(std::move(key), TypeOf<std::decay_t<std::invoke_result_t<Source&, Flow&>>>(),
                                  [source](Flow& flow) { return Value::Of(source(flow)); });
        } else {
            static_assert(std::is_lvalue_reference_v<Source>, "An output reads a field of its node.");
            return AddValueOutput(std::move(key), TypeOf<std::decay_t<Source>>(), FieldReader(source));
        }
    }
    /// A computed output under `Guard`: after a failure it gives `fallback`.
    template <class T, class Read>
    ValueOut GuardedOutput(std::string key, T fallback, Read read) {
        return ValueOutput(std::move(key), [=, this](Flow& flow) {
            T result = fallback;
            Guard(flow, [&] { result = read(flow); });
            return result;
        });
    }
    /// An output that has a value only in the flow where `Flow::Set` gave it one.
    template <class T>
    ValueOut FlowOutput(std::string key) {
        return AddValueOutput(std::move(key), TypeOf<T>(), nullptr);
    }

    static std::string NumberedKey(std::string_view prefix, int index);

    /// For ports whose type is known only at load.
    const ValueInputPort& AddValueInput(std::string key, const Type& type, std::optional<Value> fallback,
                                        bool noneMeansSelf);
    ValueOut AddValueOutput(std::string key, const Type& type, std::function<Value(Flow&)> read);

private:
    friend class GraphInstance;
    friend class ScriptGraphAsset;

    template <class T>
    static std::function<Value(Flow&)> FieldReader(const T& field) {
        return [&field](Flow&) { return Value::Of(field); };
    }

    std::string _id;
    size_t _index = 0;
    std::list<ControlInputPort> _controlInputs;
    std::list<ControlOutputPort> _controlOutputs;
    std::list<ValueInputPort> _valueInputs;
    std::list<ValueOutputPort> _valueOutputs;
};

/// Registers a node class; its `Field`s are its settings.
template <std::derived_from<Unit> T>
using Node = Class<T>;

} // namespace Zendra
