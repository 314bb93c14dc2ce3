/*
 * The lock covers only the work on the list. `Run` calls the actions after `Take` has released it,
 * so an action may post another without a deadlock.
 */
#include "net/common/one_shot_slot.h"

namespace Ostwick {

void OneShotSlot::operator+=(Callback<> action) {
    const std::scoped_lock lock(_mutex);
    _pending.push_back(std::move(action));
}

void OneShotSlot::operator-=(const Callback<>& action) {
    const std::scoped_lock lock(_mutex);
    // Searches from the back, so of two equal pending actions the one posted last is withdrawn and
    // the earlier one still runs.
    if (const auto last = std::find(_pending.rbegin(), _pending.rend(), action); last != _pending.rend())
        _pending.erase(std::next(last).base());
}

std::vector<Callback<>> OneShotSlot::Take() {
    const std::scoped_lock lock(_mutex);
    return std::exchange(_pending, {});
}

void OneShotSlot::Run(const Ref<Object>& context) {
    for (const Callback<>& action : Take())
        Log::Guard(context, action);
}

} // namespace Ostwick
