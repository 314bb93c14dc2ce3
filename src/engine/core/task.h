#pragma once

#include "engine/core/operation.h"
#include "engine/core/scheduler.h"

namespace Zendra {

template <class T = void>
class Task;

namespace Detail {

template <class T>
struct TaskOperation final : Operation {
    using Operation::Enlist;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
};

template <class T>
struct TaskPromiseBase : PromiseBase {
    using PromiseBase::PromiseBase;
    void return_value(T result) { static_cast<TaskOperation<T>*>(_operation)->result = std::move(result); }
};

template <>
struct TaskPromiseBase<void> : PromiseBase {
    using PromiseBase::PromiseBase;
    void return_void() {}
};

template <class T>
struct TaskPromise : TaskPromiseBase<T> {
    using TaskPromiseBase<T>::TaskPromiseBase;

    Task<T> get_return_object() {
        const auto operation = New<TaskOperation<T>>();
        this->Bind(*operation, std::coroutine_handle<TaskPromise>::from_promise(*this));
        operation->Enlist();
        return Task<T>(operation);
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
};

} // namespace Detail

/// An asynchronous operation of the main thread, and the base of those with a result. It starts at once, may end
/// inside the call, and may be dropped or awaited by several; waiters resume inside the call that ends it.
/// A default task is absent: using it is a NullReferenceError.
template <>
class Task<void> {
public:
    using promise_type = Detail::TaskPromise<void>;

    Task() = default;
    explicit Task(Ref<Operation> operation) : _operation(std::move(operation)) {}
    static Task Completed();

    explicit operator bool() const { return _operation.IsAssigned(); }
    bool operator==(const Task&) const = default;

    TaskStatus Status() const { return _operation->Status(); }
    /// It has ended, in whatever way.
    bool IsCompleted() const { return _operation->HasEnded(); }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCancelled() const { return Status() == TaskStatus::Cancelled; }
    const std::vector<std::exception_ptr>& Errors() const { return _operation->Errors(); }

    void OnCompleted(const Callback<>& continuation) const { _operation->OnCompleted(continuation); }
    /// Raises the first error of a faulted task and a CancelledError for a cancelled one.
    void GetResult() const { _operation->RequireSuccess(); }

    /// For a task that nobody awaits, whose fault would otherwise leave no trace: logs each of its errors.
    void LogFaults(const Ref<Object>& context = nullptr) const;

protected:
    Ref<Operation> _operation;
};

template <class T>
class Task : public Task<void> {
public:
    using promise_type = Detail::TaskPromise<T>;

    Task() = default;
    explicit Task(Ref<Detail::TaskOperation<T>> operation) : Task<void>(std::move(operation)) {}
    static Task Completed(T result) { co_return result; }

    T GetResult() const {
        _operation->RequireSuccess();
        const auto& result = static_cast<const Detail::TaskOperation<T>&>(*_operation).result;
        if (!result)
            throw InvalidOperationError("The task ended without a result.");
        return *result;
    }
};

/// Ends a task by hand, on the main thread. Copies share the task; only the first ending counts.
template <class T = void>
class TaskSource {
public:
    Task<T> GetTask() const { return Task<T>(_operation); }

    template <class... Result>
        requires(sizeof...(Result) == (std::is_void_v<T> ? 0 : 1))
    bool SetResult(Result&&... result) const {
        if (!_operation->HasEnded())
            _operation->result.emplace(std::forward<Result>(result)...);
        return End(TaskStatus::Succeeded, {});
    }
    bool SetError(const std::exception_ptr& error = std::current_exception()) const { return SetErrors({error}); }
    bool SetErrors(std::vector<std::exception_ptr> errors) const { return End(TaskStatus::Faulted, std::move(errors)); }
    bool Cancel() const { return End(TaskStatus::Cancelled, {}); }

private:
    bool End(TaskStatus status, std::vector<std::exception_ptr> errors) const {
        // A copy: a waiter may destroy this source.
        return Ref<Operation>(_operation)->End(status, std::move(errors));
    }

    Ref<Detail::TaskOperation<T>> _operation = New<Detail::TaskOperation<T>>();
};

/// Ends when all have ended: faulted with all their errors in order, else cancelled if one was, else completed.
Task<> WhenAll(std::vector<Task<>> tasks);

/// The results in the order of the tasks, or the first error.
template <class T>
    requires(!std::is_void_v<T>)
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    co_await WhenAll(std::vector<Task<>>(tasks.begin(), tasks.end()));
    std::vector<T> results;
    results.reserve(tasks.size());
    for (const Task<T>& task : tasks)
        results.push_back(task.GetResult());
    co_return results;
}

} // namespace Zendra
