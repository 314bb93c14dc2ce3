#pragma once

#include "engine/core/operation.h"
#include "engine/graph/graph_instance.h"
#include "engine/graph/ports.h"

namespace Zendra {

/// One run through a graph instance: `New<Flow>(reference)->Run(output)`. It goes from node to node in a loop, so only
/// flows that start other flows use the stack, and too many of those end in a StackOverflowError.
class Flow final : public Object {
public:
    explicit Flow(GraphReference reference);

    const GraphReference& Reference() const { return _reference; }
    const Ref<GameObject>& GetGameObject() const { return _reference->GetGameObject(); }

    /// The input's value, converted to its type; any value reads as a text by its text form.
    template <class T>
    T Get(ValueIn<T> input) {
        if constexpr (OneOf<T, std::string, std::optional<std::string>>)
            return GetText(input.GetPort()).template As<T>();
        else
            return GetValue(input.GetPort()).template As<T>();
    }
    template <class T>
    std::vector<T> Get(const std::vector<ValueIn<T>>& inputs) {
        std::vector<T> values;
        values.reserve(inputs.size());
        for (const ValueIn<T> input : inputs)
            values.push_back(Get(input));
        return values;
    }
    /// The value as it arrives, not converted.
    template <class T>
    Value GetValue(ValueIn<T> input) {
        return GetValue(input.GetPort());
    }
    /// Gives an output its value for the rest of this flow.
    void Set(ValueOut output, Value value);

    /// Runs from `start` to the end; an action may call it on its own flow. A failure that no node catches is attached
    /// to its node and raised.
    void Run(ControlOut start);
    /// Runs from `start` as a frame-resumed flow, in which nodes may wait. Failures are logged.
    void StartCoroutine(ControlOut start, Callback<> onEnded = nullptr);
    /// A waiting flow ends at once. One that is running ends at its next wait or, if `immediately`, after this node.
    void StopCoroutine(bool immediately);

    /// For an action: when the branch that it now takes has ended, `next` says where the flow goes on.
    void Then(std::function<ControlOut(Flow&)> next);
    /// For an action, as its result: goes on at `next` when the wait is over. An error in a plain flow.
    template <Awaitable Wait>
    ControlOut Await(Wait wait, ControlOut next) {
        RequireCoroutine(next);
        if (wait.IsCompleted())
            return next;
        wait.OnCompleted(Suspend(next));
        return nullptr;
    }

private:
    struct Continuation {
        const Unit* unit;
        std::function<ControlOut(Flow&)> next;
    };

    Value GetValue(const ValueInputPort& input);
    Value GetText(const ValueInputPort& input);
    Value Read(const ValueOutputPort& output);
    void Loop(ControlOut start, size_t base);
    void RequireCoroutine(ControlOut next) const;
    Callback<> Suspend(ControlOut next);
    void Resume(ControlOut next);
    void EndCoroutine();

    GraphReference _reference;
    /// Keeps the nodes alive, should the instance go while this runs.
    Ref<ScriptGraphAsset> _graph;
    std::vector<std::pair<ValueOut, Value>> _values;
    std::vector<Continuation> _continuations;
    const Unit* _current = nullptr;
    Callback<> _onEnded;
    int _nestedRuns = 0;
    bool _isCoroutine = false;
    bool _executing = false;
    bool _waiting = false;
    bool _stopRequested = false;
    bool _halted = false;
};

} // namespace Zendra
