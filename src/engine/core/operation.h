#pragma once

#include "engine/core/callback.h"

#include <coroutine>
#include <list>
#include <optional>

namespace Zendra {

enum class TaskStatus { Running, Succeeded, Faulted, Cancelled };

/// The shared state of a task or a routine: its outcome, who waits for it, and the coroutine behind it, if any.
class Operation : public Object {
public:
    ~Operation() override;

    TaskStatus Status() const { return _status; }
    bool HasEnded() const { return _status != TaskStatus::Running; }
    const std::vector<std::exception_ptr>& Errors() const { return _errors; }
    /// It was told to stop, and will at its next wait.
    bool IsInterrupted() const { return _interrupted; }

    /// Runs `continuation` when the operation ends, or at once when it has. A failure of it is logged.
    void OnCompleted(const Callback<>& continuation);
    /// Ends it once; later calls return false.
    bool End(TaskStatus status, std::vector<std::exception_ptr> errors = {});
    /// Raises the first error, a CancelledError, or an InvalidOperationError while it runs.
    void RequireSuccess() const;

    /// For shutdown: destroys every waiting coroutine without resuming anything.
    static void AbandonAll();

protected:
    /// Keeps the operation alive until its coroutine ends.
    void Enlist();
    void Resume();
    /// The wait that it is in will not resume it.
    void ForgetWait() { ++_waitNumber; }
    /// Destroys the coroutine and cancels; one that is executing goes on to its next wait first.
    void Interrupt();

private:
    friend class PromiseBase;
    template <class>
    friend class Awaiting;

    /// A callback that resumes the wait that now begins, once.
    Callback<> BeginWait();
    /// False when the wait ended while it was being set up.
    bool CommitWait();
    void DestroyFrame();

    TaskStatus _status = TaskStatus::Running;
    std::vector<std::exception_ptr> _errors;
    std::vector<Callback<>> _continuations;

    std::coroutine_handle<> _frame;
    std::optional<std::list<Ref<Operation>>::iterator> _listing;
    uint64_t _waitNumber = 0;
    bool _settingUpWait = false;
    bool _executing = false;
    bool _interrupted = false;
};

/// The awaitable protocol. A `Ref` to such an object is awaitable too.
template <class T>
concept Awaitable = requires(T& awaitable, Callback<> resume) {
    { awaitable.IsCompleted() } -> std::convertible_to<bool>;
    awaitable.OnCompleted(resume);
    awaitable.GetResult();
};

/// Adapts an `Awaitable` to the language, so that no other code handles raw coroutines.
template <class Held>
class Awaiting {
public:
    Awaiting(Operation& waiter, Held awaited) : _waiter(waiter), _awaited(std::move(awaited)) {}

    bool await_ready() { return !_waiter._interrupted && Target().IsCompleted(); }
    bool await_suspend(std::coroutine_handle<>) {
        if (_waiter._interrupted)
            return true;
        Target().OnCompleted(_waiter.BeginWait());
        return _waiter.CommitWait();
    }
    auto await_resume() { return Target().GetResult(); }

private:
    auto& Target() {
        if constexpr (Awaitable<Held>)
            return _awaited;
        else
            return *_awaited;
    }

    Operation& _waiter;
    Held _awaited;
};

/// What the promises of tasks and routines share.
class PromiseBase {
public:
    struct Finish : std::suspend_always {
        void await_suspend(std::coroutine_handle<>) const noexcept;
        PromiseBase& promise;
    };

    PromiseBase() = default;
    /// A member coroutine keeps its object's memory alive.
    template <class First, class... Rest>
    explicit PromiseBase(First& first, Rest&...) {
        if constexpr (std::is_polymorphic_v<First>)
            _owner = dynamic_cast<Object*>(const_cast<std::remove_const_t<First>*>(&first));
    }

    template <class T>
        requires(Awaitable<T> && !std::is_base_of_v<Object, T>) || Awaitable<typename T::Target>
    Awaiting<T> await_transform(T awaited) {
        // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): the analyzer does not see the frame bind its promise
        return {*_operation, std::move(awaited)};
    }
    Finish final_suspend() noexcept { return {{}, *this}; }
    void unhandled_exception() noexcept;

protected:
    void Bind(Operation& operation, std::coroutine_handle<> frame);

    Operation* _operation = nullptr;

private:
    Ref<Object> _owner;
    TaskStatus _outcome = TaskStatus::Succeeded;
    std::exception_ptr _error;
};

} // namespace Zendra
