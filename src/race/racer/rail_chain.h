#pragma once

#include "foundation/prelude.h"

/// What the rails share: a chain of items, each with an `index`, a `position`, and links `prev` and `next`.
namespace Karvo::Track::RailChain {

/// A new item at the chain's end.
template <class Item>
Ref<Item> Append(std::vector<Ref<Item>>& items) {
    const auto item = New<Item>();
    item->index = static_cast<int>(items.size());
    if (!items.empty()) {
        item->prev = items.back();
        items.back()->next = item;
    }
    items.push_back(item);
    return item;
}

/// Without `current`, the first of the nearest items, if there are any. With it, walks forward and then backward from
/// there for as long as `beats` prefers an item's squared distance to the best one so far.
template <class Item, class Compare>
Ref<Item> FindNearest(const std::vector<Ref<Item>>& items, Vector3 point, const Ref<Item>& current, Compare beats) {
    const auto sqrDistance = [point](const Ref<Item>& item) { return (item->position - point).SqrMagnitude(); };
    if (!current)
        return items.empty() ? nullptr : *std::ranges::min_element(items, {}, sqrDistance);

    Ref<Item> best = current;
    for (const auto link : {&Item::next, &Item::prev}) {
        for (Ref<Item> item = (*current.*link).Lock(); item && beats(sqrDistance(item), sqrDistance(best));
             item = (*item.*link).Lock())
            best = item;
    }
    return best;
}

/// Registers the members that the items of every rail have.
template <class Item>
Class<Item> ItemClass(std::string_view name) {
    return Class<Item>(name)
        .State("index", &Item::index)
        .State("prev", &Item::prev)
        .State("next", &Item::next)
        .State("position", &Item::position)
        .State("tangent", &Item::tangent)
        .State("normal", &Item::normal);
}

} // namespace Karvo::Track::RailChain
