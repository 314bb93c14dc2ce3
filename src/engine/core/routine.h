#pragma once

#include "engine/core/operation.h"
#include "engine/core/scheduler.h"

namespace Zendra {

/// A frame-resumed routine, and the handle of it. Calling the coroutine only makes it; `Scriptlet::StartCoroutine`
/// runs it to its first wait. It can `co_await` the waits of scheduler.h, any other awaitable, a running routine,
/// or a routine not yet started, which then runs as a part of it.
class Routine {
    class State;

public:
    class promise_type : public PromiseBase {
    public:
        using PromiseBase::await_transform;
        using PromiseBase::PromiseBase;

        Routine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        void return_void() {}

        class Joined {
        public:
            bool IsCompleted() const { return _routine->HasEnded(); }
            void OnCompleted(const Callback<>& resume) const { _routine->OnCompleted(resume); }
            /// Only the failure of a nested routine reaches the waiter; any other was logged.
            void GetResult() const;

        private:
            friend promise_type;
            Ref<Operation> _routine;
            bool _nested = false;
        };
        Awaiting<Joined> await_transform(const Routine& other);
    };

    Routine() = default;

    explicit operator bool() const { return _state.IsAssigned(); }
    bool operator==(const Routine&) const = default;
    /// Started, and neither finished nor stopped. False for an absent routine.
    bool IsRunning() const;

    /// Runs it without a host. A failure ends it and is logged with `context`.
    void Start(const Ref<Object>& context = nullptr) const;
    /// Destroys its locals and resumes those who wait for it. A routine that stops itself runs on to its next wait.
    /// Does nothing for an absent or finished routine.
    void Stop() const;
    /// The first half of `Stop`: it will not be resumed again.
    void Silence() const;

private:
    Ref<State> _state;
};

} // namespace Zendra
