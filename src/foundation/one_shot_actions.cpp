#include "foundation/one_shot_actions.h"

namespace Ostwick {

void OneShotActions::operator+=(Callback<> action) {
    const std::scoped_lock lock(_mutex);
    _pending.push_back(std::move(action));
}

void OneShotActions::operator-=(const Callback<>& action) {
    const std::scoped_lock lock(_mutex);
    if (const auto last = std::find(_pending.rbegin(), _pending.rend(), action); last != _pending.rend())
        _pending.erase(std::next(last).base());
}

Callback<> OneShotActions::Take() {
    Callback<> all;
    for (const Callback<>& action : TakeList())
        all += action;
    return all;
}

void OneShotActions::RunAll() {
    for (const Callback<>& action : TakeList())
        action();
}

void OneShotActions::RunEach(const Ref<Object>& context) {
    for (const Callback<>& action : TakeList())
        Log::Guard(context, action);
}

std::vector<Callback<>> OneShotActions::TakeList() {
    const std::scoped_lock lock(_mutex);
    return std::exchange(_pending, {});
}

} // namespace Ostwick
