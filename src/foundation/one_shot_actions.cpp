/*
 * Collects callbacks on a lock-free chain and hands them out in posting order. Posting and
 * withdrawing only link an entry through Post; TakeChain does the matching later, on a chain that
 * the taker alone can reach. Take, RunAll and RunEach drain the resulting Taken, whose destructor
 * frees the rest when an exception ends the loop early.
 */
#include "foundation/one_shot_actions.h"

namespace Ostwick {

OneShotActions::~OneShotActions() {
    Free(_pending.exchange(nullptr, std::memory_order_acquire));
}

void OneShotActions::operator+=(Callback<> action) {
    Post(std::move(action), false);
}

void OneShotActions::operator-=(const Callback<>& action) {
    Post(action, true);
}

Callback<> OneShotActions::Take() {
    Callback<> all;
    Taken taken = TakeChain();
    while (auto action = taken.Next())
        all += *action;
    return all;
}

void OneShotActions::RunAll() {
    Taken taken = TakeChain();
    while (auto action = taken.Next())
        (*action)();
}

void OneShotActions::RunEach(const Ref<Object>& context) {
    Taken taken = TakeChain();
    while (auto action = taken.Next())
        Log::Guard(context, *action);
}

void OneShotActions::Post(Callback<> action, bool withdraws) {
    // The release on success pairs with the acquire in TakeChain, so the taker sees the entry's
    // contents complete.
    auto* entry = new Entry{std::move(action), withdraws, _pending.load(std::memory_order_relaxed)};
    // A failed exchange has loaded the chain that another writer left: link behind it and try again.
    while (!_pending.compare_exchange_weak(entry->next, entry, std::memory_order_release, std::memory_order_relaxed)) {
    }
}

OneShotActions::Taken OneShotActions::TakeChain() {
    Entry* newest = _pending.exchange(nullptr, std::memory_order_acquire);

    // The chain runs from the newest back; turn it to posting order.
    Entry* first = nullptr;
    while (newest) {
        Entry* const before = std::exchange(newest->next, first);
        first = newest;
        newest = before;
    }

    // Each withdrawal removes the last match among the actions kept before it, and goes itself.
    Entry** link = &first;
    while (Entry* const entry = *link) {
        if (!entry->withdraws) {
            link = &entry->next;
            continue;
        }
        *link = entry->next;
        Entry** match = nullptr;
        // The search ends at the entry after the withdrawal, so later posts are not matched.
        // Posting A, B, A and withdrawing A leaves A, B.
        for (Entry** kept = &first; *kept != *link; kept = &(*kept)->next) {
            if ((*kept)->action == entry->action)
                match = kept;
        }
        if (match) {
            Entry* const withdrawn = *match;
            *match = withdrawn->next;
            // If the match stood right before the withdrawal, `link` points into the entry about
            // to be freed and must move back to the slot before it.
            if (link == &withdrawn->next)
                link = match;
            delete withdrawn;
        }
        delete entry;
    }
    return Taken(first);
}

OneShotActions::Taken::~Taken() {
    Free(_first);
}

std::optional<Callback<>> OneShotActions::Taken::Next() {
    if (!_first)
        return std::nullopt;
    // Unlinked and owned here, the entry is freed on return, before the caller runs the action.
    const std::unique_ptr<Entry> entry(std::exchange(_first, _first->next));
    return std::move(entry->action);
}

void OneShotActions::Free(Entry* entry) {
    while (entry)
        delete std::exchange(entry, entry->next);
}

} // namespace Ostwick
