#pragma once

#include "foundation/prelude.h"

namespace Ostwick {

/// Actions that any thread hands to the main thread's next step.
class OneShotActions {
public:
    void operator+=(const Callback<>& action) {
        const std::scoped_lock lock(_mutex);
        _pending += action;
    }
    void operator-=(const Callback<>& action) {
        const std::scoped_lock lock(_mutex);
        _pending -= action;
    }
    /// All that are pending, in posting order. What is posted while they run waits for the next take.
    Callback<> Take() {
        const std::scoped_lock lock(_mutex);
        return std::exchange(_pending, nullptr);
    }

private:
    std::mutex _mutex;
    Callback<> _pending;
};

} // namespace Ostwick
