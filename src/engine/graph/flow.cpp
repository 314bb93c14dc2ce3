/*
 * Executes a graph: `Loop` follows control connections from node to node, and `GetValue` pulls
 * data backwards through value connections on demand. Nodes leave continuations for work that
 * comes after a branch, and a plain `Run` finishes before it returns. A frame-resumed flow goes
 * through `StartCoroutine`, may pause with `Suspend`, and passes through `Resume` for each stretch
 * until `EndCoroutine`. A nesting counter shared by all flows cuts off endless recursion.
 */
#include "engine/graph/flow.h"

#include "engine/core/log.h"
#include "engine/graph/script_graph.h"
#include "engine/json/json_value.h"

#include <algorithm>

#include <fmt/format.h>

namespace Zendra {
namespace {

constexpr int maxNesting = 256;
constexpr size_t maxContinuations = 2'000'000;

/// Counts the flows and output reads that are on the stack.
class Nesting {
public:
    // A throwing constructor gets no destructor call, so a refused level is not counted and
    // `depth` stays in balance.
    Nesting() {
        if (depth == maxNesting) {
            unwinding = true;
            throw StackOverflowError(fmt::format("Graphs are nested {} deep: a recursion without an end?", maxNesting));
        }
        ++depth;
    }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    ~Nesting() {
        if (--depth == 0)
            unwinding = false;
    }

    /// After an overflow every flow on the stack ends. A node that caught the error and let its flow go on would
    /// begin the recursion anew.
    static inline bool unwinding = false;

private:
    static inline int depth = 0;
};

} // namespace

// `_graph` is read through the member because the parameter has already been moved from.
Flow::Flow(GraphReference reference) : _reference(std::move(reference)), _graph(_reference->_graph) {}

// A connection wins over the instance's own value, and that wins over the constant.
Value Flow::GetValue(const ValueInputPort& input) {
    Value value;
    if (input.source)
        value = Read(*input.source);
    else if (input.instanceSlot >= 0)
        value = At(_reference->_values, input.instanceSlot);
    else if (input.constant)
        value = *input.constant;
    else
        throw InvalidOperationError(
            fmt::format("The input \"{}\" of {} has no value.", input.key, input.unit->ToString()));

    // Applies wherever the value came from, so a connected node that yields none also means the
    // flow's own object.
    if (input.noneMeansSelf && value.IsNone())
        return GetGameObject();
    return value;
}

// None, text and JSON pass through as they are; other values become their string form.
Value Flow::GetText(const ValueInputPort& input) {
    Value value = GetValue(input);
    if (value.IsNone() || value.Is<std::string>() || value.Is<JsonNode>())
        return value;
    return value.ToString();
}

Value Flow::Read(const ValueOutputPort& output) {
    // A value that was set in this flow wins over the port's `read` function. What `read` returns
    // is not stored here, so each request computes it again.
    for (const auto& [port, value] : _values) {
        if (port == &output)
            return value;
    }
    if (!output.read) {
        throw InvalidOperationError(
            fmt::format("The output \"{}\" of {} has no value in this flow.", output.key, output.unit->ToString()));
    }
    const Nesting nesting;
    if (Nesting::unwinding)
        return {};
    try {
        return output.read(*this);
    } catch (...) {
        _reference->SetException(*output.unit, std::current_exception());
        throw;
    }
}

// Keeps one entry for each port, so a node that runs again in a loop replaces its value instead of
// growing the list.
void Flow::Set(ValueOut output, Value value) {
    const auto found = std::ranges::find(_values, output, &std::pair<ValueOut, Value>::first);
    if (found == _values.end())
        _values.emplace_back(output, std::move(value));
    else
        found->second = std::move(value);
}

// May be called by a node while the flow is already running. The caller's node is restored on both
// ways out, so later errors name the right one.
void Flow::Run(ControlOut start) {
    const Ref<Flow> self = this;
    const Unit* caller = _current;
    ++_nestedRuns;
    try {
        // The current size is the floor: with 2 continuations pending, the nested loop stops when
        // 2 are left and leaves those to the outer one.
        Loop(start, _continuations.size());
    } catch (...) {
        --_nestedRuns;
        _current = caller;
        throw;
    }
    --_nestedRuns;
    _current = caller;
}

void Flow::Loop(ControlOut start, size_t base) {
    if (!_graph)
        return;
    const Nesting nesting;
    try {
        for (ControlOut output = start; !_halted && !_waiting && !Nesting::unwinding;) {
            if (const ControlInputPort* input = output ? output->destination : nullptr) {
                _current = input->unit;
                output = input->action(*this);
            } else if (_continuations.size() > base) {
                // Moved out and popped before the call, because `next` may push new continuations
                // and make the vector move its elements. The newest one runs first.
                const Continuation continuation = std::move(_continuations.back());
                _continuations.pop_back();
                _current = continuation.unit;
                output = continuation.next(*this);
            } else {
                break;
            }
        }
    } catch (...) {
        _reference->SetException(*_current, std::current_exception());
        // Drops only what this run added. `min` covers a list that has meanwhile become shorter
        // than `base`, which `resize` would fill up again.
        _continuations.resize(std::min(base, _continuations.size()));
        throw;
    }
}

// A looping node can add itself again for each pass, so many passes do not deepen the C++ stack.
void Flow::Then(std::function<ControlOut(Flow&)> next) {
    if (_continuations.size() == maxContinuations)
        throw StackOverflowError(fmt::format("{} is entered again and again before it ends.", _current->ToString()));
    _continuations.push_back({_current, std::move(next)});
}

// The first stretch runs inside this call, so `onEnded` may be called before it returns.
void Flow::StartCoroutine(ControlOut start, Callback<> onEnded) {
    _isCoroutine = true;
    _onEnded = std::move(onEnded);
    Resume(start);
}

void Flow::StopCoroutine(bool immediately) {
    _stopRequested = true;
    _halted = _halted || immediately;
    // While a step is executing, `Resume` does the ending once that step is over.
    if (!_executing)
        EndCoroutine();
}

void Flow::RequireCoroutine(ControlOut next) const {
    // A nested run must finish before its caller goes on, so it cannot wait even inside a
    // frame-resumed flow.
    if (!_isCoroutine || _nestedRuns > 0) {
        throw InvalidOperationError(fmt::format(
            "{} can wait only in a flow whose event node has the setting \"coroutine\".", next->unit->ToString()));
    }
}

// `Loop` stops once the node returns, and pending continuations stay for later. The first call of
// the result resumes; a repeated call, or one after the flow has ended, finds `_waiting` false and
// does nothing.
Callback<> Flow::Suspend(ControlOut next) {
    _waiting = true;
    return {this, [this, next] {
                if (std::exchange(_waiting, false))
                    Resume(next);
            }};
}

void Flow::Resume(ControlOut next) {
    // The end callback may drop the last other reference, and members are still used up to that
    // point.
    const Ref<Flow> self = this;
    _executing = true;
    if (_reference)
        Log::Guard(GetGameObject(), [&] { Loop(next, 0); });
    _executing = false;
    if (!_waiting || _stopRequested)
        EndCoroutine();
}

void Flow::EndCoroutine() {
    _halted = true;
    _waiting = false;
    _continuations.clear();
    // Taken out before it is called, so ending the flow again cannot report it twice.
    std::exchange(_onEnded, nullptr)();
}

} // namespace Zendra
