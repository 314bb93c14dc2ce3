#pragma once

#include "foundation/prelude.h"

#include <mutex>

namespace Quarnel::Tasks {

/// An outcome that any thread delivers to one waiter on the main thread. A `Ref` to it can be awaited.
template <class T>
class HandCompleted : public Object {
public:
    bool IsCompleted() const {
        const std::scoped_lock lock(_mutex);
        return _completed;
    }

    /// Replaces the earlier continuation. On a completed object it runs at once.
    void OnCompleted(const Callback<>& continuation) {
        std::unique_lock lock(_mutex);
        _next = continuation;
        if (_completed)
            Continue(std::move(lock));
    }

    /// A default T before the completion.
    T GetResult() const {
        const std::scoped_lock lock(_mutex);
        if (_error)
            std::rethrow_exception(_error);
        return _result;
    }

protected:
    void Settle(T result, const std::exception_ptr& error) {
        std::unique_lock lock(_mutex);
        _result = std::move(result);
        _error = error;
        _completed = true;
        Continue(std::move(lock));
    }

private:
    void Continue(std::unique_lock<std::mutex> lock) const {
        Callback<> next = _next;
        lock.unlock();
        if (MainThread::IsCurrent())
            next();
        else if (next)
            MainThread::Post(std::move(next));
    }

    mutable std::mutex _mutex;
    Callback<> _next;
    T _result{};
    std::exception_ptr _error;
    bool _completed = false;
};

template <class T>
class Awaiter final : public HandCompleted<T> {
public:
    Ref<Awaiter> GetAwaiter() { return this; }

    /// On the main thread the waiter resumes inside this call; from any other, at the main thread's next turn.
    void Complete(T result) { this->Settle(std::move(result), nullptr); }
};

/// Completed through the two callbacks that its handler receives, inside the creation.
template <class T>
class Promise final : public HandCompleted<T> {
public:
    using Handler = Callback<Callback<T>, Callback<std::exception_ptr>>;

    explicit Promise(Handler start) : handler(std::move(start)) {
        // Through a link that can be cut: a handler that fails ends the creation, but may have stored its callbacks by
        // then.
        const auto link = std::make_shared<Ref<Promise>>(this);
        try {
            handler.Required()([link](const T& result) { (*link)->Resolve(result); },
                               [link](const std::exception_ptr& failure) { (*link)->Reject(failure); });
        } catch (...) {
            *link = nullptr;
            throw;
        }
    }

    const Handler handler;

    Ref<Promise> GetAwaiter() { return this; }

    void Resolve(T result) { this->Settle(std::move(result), nullptr); }
    /// Resumes the waiter as `Resolve` does; `GetResult` then raises the failure.
    void Reject(const std::exception_ptr& failure) {
        this->Settle(T(), failure ? failure : std::make_exception_ptr(Error("The promise was rejected.")));
    }
};

} // namespace Quarnel::Tasks
