#pragma once

#include "foundation/prelude.h"

namespace Ostwick {

/// Actions that any thread hands to the main thread's next step. What is posted while they run waits for the step
/// after.
class OneShotActions {
public:
    void operator+=(Callback<> action);
    /// Withdraws an action that is still pending.
    void operator-=(const Callback<>& action);

    /// All that are pending, in posting order, as one: a failure stops the rest.
    Callback<> Take();
    /// Takes and runs them without allocating: a failure drops the rest and reaches the caller.
    void RunAll();
    /// Takes and runs them one by one: a failure is logged and stops no other.
    void RunEach(const Ref<Object>& context);

private:
    std::vector<Callback<>> TakeList();

    std::mutex _mutex;
    std::vector<Callback<>> _pending;
};

} // namespace Ostwick
