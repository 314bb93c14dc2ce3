#pragma once

#include "foundation/prelude.h"

#include <atomic>

namespace Ostwick {

/// Actions that any thread hands to the main thread's next step. What is posted while they run waits for the step
/// after.
///
/// It takes no lock: posting and withdrawing each put an entry on the pending chain with a compare-and-exchange loop,
/// and a take exchanges the whole chain for an empty one in one atomic step. A withdrawal is applied when the chain is
/// taken, to the actions posted before it, so it acts exactly where it was made in the order of posting.
class OneShotActions {
public:
    OneShotActions() = default;
    OneShotActions(const OneShotActions&) = delete;
    OneShotActions& operator=(const OneShotActions&) = delete;
    ~OneShotActions();

    void operator+=(Callback<> action);
    /// Withdraws the last posted match of an action that is still pending.
    void operator-=(const Callback<>& action);

    /// All that are pending, in posting order, as one: a failure stops the rest.
    Callback<> Take();
    /// Takes and runs them: a failure drops the rest and reaches the caller.
    void RunAll();
    /// Takes and runs them one by one: a failure is logged and stops no other.
    void RunEach(const Ref<Object>& context);

private:
    struct Entry {
        Callback<> action;
        bool withdraws = false;
        /// While pending, the entry posted before this one; once taken, the one posted after it.
        Entry* next = nullptr;
    };

    /// A taken chain in posting order. It owns its entries and frees what was not run.
    class Taken {
    public:
        explicit Taken(Entry* first) : _first(first) {}
        Taken(const Taken&) = delete;
        Taken& operator=(const Taken&) = delete;
        ~Taken();

        /// The next action, or none when all have been handed out.
        std::optional<Callback<>> Next();

    private:
        Entry* _first;
    };

    void Post(Callback<> action, bool withdraws);
    Taken TakeChain();

    static void Free(Entry* entry);

    std::atomic<Entry*> _pending = nullptr;
};

} // namespace Ostwick
