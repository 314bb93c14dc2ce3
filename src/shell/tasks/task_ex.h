#pragma once

#include "foundation/prelude.h"

#include <tuple>

namespace Quarnel {

/// What an error handler of `NoAwait::Invoke` decides.
template <class TResult>
class TryWithAwaitInCatchExcpetionHandleResult final : public Object {
public:
    /// Whether the invocation raises the failure again, unchanged.
    bool RethrowException() const { return _rethrowException; }
    void SetRethrowException(bool rethrowException) { _rethrowException = rethrowException; }
    /// Stands in for the result of the failed action.
    const TResult& DefaultResult() const { return _defaultResult; }
    void SetDefaultResult(TResult defaultResult) { _defaultResult = std::move(defaultResult); }

private:
    bool _rethrowException = false;
    TResult _defaultResult{};
};

namespace TaskEx {

/// Logs each error of a task that nobody awaits.
inline void Catch(const Task<>& task) {
    task.LogFaults();
}

/// As `Catch`, for a task that the caller goes on to await.
template <class T>
Task<T> CatchR(Task<T> task) {
    Catch(task);
    return task;
}

/// Ends when all have ended: with their results, or with the first error in the order of the arguments.
template <class... T>
    requires(sizeof...(T) >= 2 && sizeof...(T) <= 4)
Task<std::tuple<T...>> WhenAll(Task<T>... tasks) {
    co_await Zendra::WhenAll(std::vector<Task<>>{tasks...});
    co_return std::tuple<T...>(tasks.GetResult()...);
}

/// A task seen as steps, for stepping by hand or for starting as a routine.
template <class T>
class TaskSteps {
    static constexpr bool HasResult = !std::is_void_v<T>;

public:
    using Item = std::conditional_t<HasResult, T, Value>;

    explicit TaskSteps(Task<T> task) : _task(std::move(task)) {}

    /// True while the task runs, and once more for a result. A fault is raised as an AggregateError.
    bool MoveNext() {
        if (std::exchange(_finished, true))
            return false;
        if (!_task.IsCompleted()) {
            _finished = false;
            return true;
        }
        if (_task.IsFaulted())
            throw AggregateError(_task.Errors());
        if constexpr (HasResult) {
            if (_task.IsCancelled())
                throw AggregateError({std::make_exception_ptr(CancelledError())});
            _current = _task.GetResult();
        }
        return HasResult;
    }

    /// Empty until the step that yields the result.
    const Item& Current() const { return _current; }
    [[noreturn]] void Reset() const { throw NotSupportedError("The steps of a task cannot be reset."); }

    /// Takes one step in each frame.
    operator Routine() const { return Run(*this); }

private:
    static Routine Run(TaskSteps steps) {
        while (steps.MoveNext())
            co_await NextFrame();
    }

    Task<T> _task;
    Item _current{};
    bool _finished = false;
};

template <class T>
TaskSteps<T> AsIEnumerator(Task<T> task) {
    return TaskSteps<T>(std::move(task));
}

} // namespace TaskEx
} // namespace Quarnel
