/*
 * Runs coroutines that are made idle and later begun, either by Start or by another routine that
 * awaits them. A routine awaited before it has started becomes the waiter's nested one, so Silence
 * and Stop on the outer routine pass down the chain. Awaiting one that has already started only
 * waits for its end.
 */
#include "engine/core/routine.h"

#include "engine/core/log.h"

namespace Zendra {

class Routine::State final : public Operation {
public:
    // An ended routine counts as started even if its body never ran, so it cannot be begun
    // afterwards.
    bool HasStarted() const { return _started || HasEnded(); }

    void Begin() {
        // Set before Resume, which runs the body: code in there that asks about this routine must
        // see it as started.
        _started = true;
        Enlist();
        Resume();
    }

    void Silence() {
        ForgetWait();
        if (nested)
            nested->Silence();
    }

    void Stop() {
        // This one goes first, so that the end of the nested routine does not resume it.
        const Ref<State> inner = std::move(nested);
        Interrupt();
        if (inner)
            inner->Stop();
    }

    Ref<State> nested;

private:
    bool _started = false;
};

Routine Routine::promise_type::get_return_object() {
    Routine routine;
    routine._state = New<State>();
    Bind(*routine._state, std::coroutine_handle<promise_type>::from_promise(*this));
    return routine;
}

Awaiting<Routine::promise_type::Joined> Routine::promise_type::await_transform(const Routine& other) {
    const Ref<State> inner = other._state;
    Joined joined;
    joined._routine = inner;
    joined._nested = !inner->HasStarted();
    if (joined._nested && !_operation->IsInterrupted()) {
        // Stored before Begin, because the inner routine runs to its first wait in there and may
        // stop the outer one meanwhile.
        static_cast<State*>(_operation)->nested = inner;
        inner->Begin();
    }
    return {*_operation, std::move(joined)};
}

void Routine::promise_type::Joined::GetResult() const {
    // A nested routine that was stopped is not faulted, so its waiter simply goes on.
    if (_nested && _routine->Status() == TaskStatus::Faulted)
        _routine->RequireSuccess();
}

bool Routine::IsRunning() const {
    return _state && _state->HasStarted() && !_state->HasEnded() && !_state->IsInterrupted();
}

void Routine::Start(const Ref<Object>& context) const {
    const Ref<State> state = _state;
    if (state->HasStarted())
        throw InvalidOperationError("A routine can be started only once.");
    // Registered before Begin, since the routine may fail before its first wait. The pointer is
    // raw because a Ref held by the state's own callback would keep the state alive.
    state->OnCompleted([ended = state.Get(), context] {
        for (const std::exception_ptr& error : ended->Errors())
            Log::Exception(error, context);
    });
    state->Begin();
}

void Routine::Silence() const {
    if (_state)
        _state->Silence();
}

void Routine::Stop() const {
    if (const Ref<State> state = _state)
        state->Stop();
}

} // namespace Zendra
