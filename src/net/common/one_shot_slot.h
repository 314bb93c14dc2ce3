#pragma once

#include "foundation/prelude.h"

#include <mutex>

namespace Ostwick {

/// Actions that any thread posts and the main thread runs, once each and in posting order.
class OneShotSlot {
public:
    void operator+=(Callback<> action);
    /// Withdraws an action that is still pending.
    void operator-=(const Callback<>& action);

    std::vector<Callback<>> Take();
    /// Runs what is pending now; what that posts waits for the next call. A failure is logged and stops no other.
    void Run(const Ref<Object>& context);

private:
    std::mutex _mutex;
    std::vector<Callback<>> _pending;
};

/// Base of the components that run a slot of their class once a frame.
template <class Self>
class MainThreadRunner : public Scriptlet {
public:
    static OneShotSlot& OnUpdateOneTime() { return state->slot; }

protected:
    static void Reset() {
        state->slot.Take();
        state->instance = nullptr;
    }

    static Ref<Self> FindOrCreate(std::string_view objectName) {
        if (!state->instance)
            state->instance = CreatePersistent<Self>(std::string(objectName));
        return state->instance;
    }

private:
    struct State {
        OneShotSlot slot;
        Ref<Self> instance;
    };

    void Update() final { state->slot.Run(this); }

    /// Made by `Reset` at start-up, before any other thread can reach it.
    static inline PerBoot<State> state;
};

} // namespace Ostwick
