#pragma once

#include "foundation/prelude.h"

#include <atomic>

namespace Quarnel::Tasks {

/// An outcome that any thread delivers to one waiter on the main thread. A `Ref` to it can be awaited.
/// The completion and the waiter meet in one atomic slot, so neither blocks the other, and a waiter that comes just
/// after a completion from another thread still runs, once. It is completed once: a second completion only replaces
/// the result.
template <class T>
class HandCompleted : public Object {
public:
    HandCompleted() = default;
    HandCompleted(const HandCompleted&) = delete;
    HandCompleted& operator=(const HandCompleted&) = delete;
    ~HandCompleted() override {
        if (Waiting* waiting = _slot.load(std::memory_order_acquire); waiting != Settled())
            delete waiting;
    }

    bool IsCompleted() const { return _slot.load(std::memory_order_acquire) == Settled(); }

    /// Replaces the earlier continuation. On a completed object it runs at once.
    void OnCompleted(const Callback<>& continuation) {
        auto waiting = std::make_unique<Waiting>(continuation);
        for (Waiting* seen = _slot.load(std::memory_order_acquire); seen != Settled();) {
            if (_slot.compare_exchange_weak(seen, waiting.get(), std::memory_order_acq_rel,
                                            std::memory_order_acquire)) {
                waiting.release();
                delete seen;
                return;
            }
        }
        Continue(continuation);
    }

    /// A default T before the completion.
    T GetResult() const {
        if (!IsCompleted())
            return T();
        if (_error)
            std::rethrow_exception(_error);
        return _result;
    }

protected:
    void Settle(T result, const std::exception_ptr& error) {
        _result = std::move(result);
        _error = error;
        // Publishes the outcome and takes the waiter in one step.
        const std::unique_ptr<Waiting> waiting(Take(_slot.exchange(Settled(), std::memory_order_acq_rel)));
        if (waiting)
            Continue(waiting->continuation);
    }

private:
    struct Waiting {
        Callback<> continuation;
    };

    /// Stands in the slot once the outcome is there.
    static Waiting* Settled() {
        static Waiting settled;
        return &settled;
    }

    static Waiting* Take(Waiting* seen) { return seen == Settled() ? nullptr : seen; }

    static void Continue(const Callback<>& next) {
        if (MainThread::IsCurrent())
            next();
        else if (next)
            MainThread::Post(next);
    }

    /// None, the waiter, or `Settled()`.
    std::atomic<Waiting*> _slot = nullptr;
    T _result{};
    std::exception_ptr _error;
};

template <class T>
class Awaiter final : public HandCompleted<T> {
public:
    Awaiter() { static_cast<void>(registered); }

    Ref<Awaiter> GetAwaiter() { return this; }

    /// On the main thread the waiter resumes inside this call; from any other, at the main thread's next turn.
    void Complete(T result) { this->Settle(std::move(result), nullptr); }

private:
    static const Registration registered;
};

template <class T>
const Registration Awaiter<T>::registered = Class<Awaiter>()
                                                .Property("IsCompleted", &Awaiter::IsCompleted)
                                                .Method("GetAwaiter", &Awaiter::GetAwaiter)
                                                .Method("OnCompleted", &Awaiter::OnCompleted)
                                                .Method("Complete", &Awaiter::Complete)
                                                .Method("GetResult", &Awaiter::GetResult);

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
