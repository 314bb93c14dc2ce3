#pragma once

#include "foundation/one_shot_actions.h"

namespace Ostwick {

/// Base of the components that run the one-shot actions of their class once a frame.
template <class Self>
class MainThreadRunner : public Scriptlet {
public:
    static OneShotActions& OnUpdateOneTime() { return state->slot; }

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
        OneShotActions slot;
        Ref<Self> instance;
    };

    void Update() final { state->slot.RunEach(this); }

    /// Made by `Reset` at start-up, before any other thread can reach it.
    static inline PerBoot<State> state;
};

} // namespace Ostwick
