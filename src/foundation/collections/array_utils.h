#pragma once

#include "foundation/collections/lazy_operations.h"

#include <algorithm>
#include <list>
#include <queue>
#include <unordered_set>

/// Operations on standard containers and ranges that do their work inside the call; lazy_operations.h has the others.
/// A callback may change the collection that it is called for.
namespace Quarnel::ArrayUtils {

template <class Items>
using ItemOf = std::ranges::range_value_t<Items>;

/// The default order, as a sign: texts in dictionary order, NaN below all numbers, an absent `b` below any `a`.
/// An absent `a` is a NullReferenceError.
template <class T>
int Compare(const T& a, const T& b) {
    if constexpr (std::convertible_to<T, std::string_view>) {
        return Text::Collate(a, b);
    } else if constexpr (requires { a.has_value(); }) {
        if (!a)
            ThrowNullReference();
        return b ? Compare(*a, *b) : 1;
    } else {
        if constexpr (std::floating_point<T>) {
            if (std::isnan(a) || std::isnan(b))
                return std::isnan(b) - std::isnan(a);
        }
        return (b < a) - (a < b);
    }
}
/// Values of different types, or of a type without an order, are an ArgumentError.
int Compare(const Value& a, const Value& b);

namespace Detail {

/// Visits copies of the elements until `visit` answers false, holding no iterator that it could invalidate.
template <std::ranges::input_range Items, class Visit>
void VisitWhile(Items&& items, Visit visit) {
    if constexpr (IndexedList<Items>) {
        for (std::ptrdiff_t i = 0; i < std::ranges::ssize(items); ++i) {
            if (!visit(ItemOf<Items>(std::ranges::begin(items)[i])))
                return;
        }
    } else if constexpr (std::ranges::forward_range<Items>) {
        VisitWhile(ToVector(items), visit);
    } else {
        for (const auto& item : items) {
            if (!visit(item))
                return;
        }
    }
}

/// The first element whose key no other one beats; `direction` is -1 for the least and 1 for the greatest.
template <class Items, class Selector>
std::optional<ItemOf<Items>> Extreme(Items& items, Selector& keyOf, int direction) {
    std::optional<ItemOf<Items>> best;
    std::optional<SelectedBy<Items&, Selector>> bestKey;
    VisitWhile(items, [&](const auto& item) {
        auto key = std::invoke(keyOf, item);
        if (!best || Compare(key, *bestKey) * direction > 0) {
            best.emplace(item);
            bestKey.emplace(std::move(key));
        }
        return true;
    });
    return best;
}

template <class T>
T RequireElement(std::optional<T> element) {
    if (!element)
        throw EnumerableExt::EmptyListException();
    return std::move(*element);
}

template <class Map>
typename Map::mapped_type& Add(Map& map, const typename Map::key_type& key, typename Map::mapped_type value) {
    const auto [entry, isNew] = map.try_emplace(CheckedKey(key), std::move(value));
    if (!isNew)
        throw ArgumentError("An item with the same key has already been added.");
    return entry->second;
}

} // namespace Detail

/// The same one at every call. Being constant, it needs no reset between boots.
template <class T>
const std::vector<T>& EmptyArray() {
    static const std::vector<T> empty;
    return empty;
}

/// Wraps by one step only: any negative index gives the last position, any beyond the end the first.
int NormalizeIndex(const std::ranges::sized_range auto& list, int index) {
    const auto count = static_cast<int>(std::ranges::size(list));
    return index < 0 ? count - 1 : index < count ? index : 0;
}

bool HasIndex(const std::ranges::sized_range auto& list, int64_t index) {
    return index >= 0 && index < std::ranges::ssize(list);
}

bool Any(const std::ranges::sized_range auto& list) {
    return !std::ranges::empty(list);
}

template <IndexedList Items>
ItemOf<Items> ElementAtOrDefault(const Items& list, int64_t index) {
    return HasIndex(list, index) ? ItemOf<Items>(std::ranges::begin(list)[index]) : ItemOf<Items>();
}

auto FirstOrDefault(const IndexedList auto& list) {
    return ElementAtOrDefault(list, 0);
}

auto LastOrDefault(const IndexedList auto& list) {
    return ElementAtOrDefault(list, std::ranges::ssize(list) - 1);
}

/// The element nearest to a fraction of the way from the first (0) to the last (1).
template <IndexedList Items>
ItemOf<Items> GetElement(const Items& list, float percent) {
    return At(list, Math::RoundToInt(Math::Clamp01(percent) * static_cast<float>(std::ranges::ssize(list) - 1)));
}

/// The default value, with nothing drawn, when there is no item.
template <std::ranges::sized_range Items>
ItemOf<Items> RandomItem(const Items& items) {
    if (std::ranges::empty(items))
        return {};
    return *std::ranges::next(std::ranges::begin(items), Random::Range(0, static_cast<int>(std::ranges::size(items))));
}

/// From the end, with one draw for each element but the first, so a seed always gives the same order.
void Shuffle(IndexedList auto& list) {
    const auto first = std::ranges::begin(list);
    for (auto count = static_cast<int>(std::ranges::size(list)); count > 1; --count)
        std::ranges::iter_swap(first + Random::Range(0, count), first + (count - 1));
}

/// Elements that `action` appends to an indexed list are visited too.
template <std::ranges::input_range Items, class Action>
void ForEach(Items&& items, Action action) {
    Detail::VisitWhile(items, [&](const auto& item) {
        std::invoke(action, item);
        return true;
    });
}

/// `sought` is an element or a predicate; -1 when there is none.
template <std::ranges::input_range Items, class Sought>
int FirstIndexOf(Items&& list, Sought sought) {
    auto matches = Detail::Matcher<ItemOf<Items>>(std::move(sought));
    int position = -1;
    bool found = false;
    Detail::VisitWhile(list, [&](const auto& item) {
        ++position;
        found = matches(item);
        return !found;
    });
    return found ? position : -1;
}

template <std::ranges::input_range Items, class Sought>
int LastIndexOf(Items&& list, Sought sought) {
    int last = -1;
    for (const int position : IndexesOf(list, std::move(sought)))
        last = position;
    return last;
}

template <IndexedList First, IndexedList Second>
bool SequenceEqual(const First& first, const Second& second) {
    return std::ranges::equal(first, second, CommonUtils::AreEqual<ItemOf<First>>);
}

// Among equal keys the earliest element wins. Without elements: an EmptyListException, or the default value.

auto MinElement(std::ranges::input_range auto&& enumerable, auto func) {
    return Detail::RequireElement(Detail::Extreme(enumerable, func, -1));
}

auto MaxElement(std::ranges::input_range auto&& enumerable, auto func) {
    return Detail::RequireElement(Detail::Extreme(enumerable, func, 1));
}

template <std::ranges::input_range Items>
ItemOf<Items> MinElementOrDefault(Items&& enumerable, auto func) {
    return Detail::Extreme(enumerable, func, -1).value_or(ItemOf<Items>());
}

template <std::ranges::input_range Items>
ItemOf<Items> MaxElementOrDefault(Items&& enumerable, auto func) {
    return Detail::Extreme(enumerable, func, 1).value_or(ItemOf<Items>());
}

// An absent key is an ArgumentError in all operations on maps.

template <class Map>
void AddOrSet(Map& dictionary, const typename Map::key_type& key, typename Map::mapped_type val) {
    dictionary.insert_or_assign(Detail::CheckedKey(key), std::move(val));
}

template <class Map>
typename Map::mapped_type GetValue(const Map& dictionary, const typename Map::key_type& key,
                                   typename Map::mapped_type defaultVal = {}) {
    const auto found = dictionary.find(Detail::CheckedKey(key));
    return found == dictionary.end() ? defaultVal : found->second;
}

template <class Map>
typename Map::mapped_type& GetOrSet(Map& dictionary, const typename Map::key_type& key,
                                    typename Map::mapped_type value) {
    return dictionary.try_emplace(Detail::CheckedKey(key), std::move(value)).first->second;
}

/// `create` takes the key, and runs only when it is missing.
template <class Map, class Create>
typename Map::mapped_type& GetValueOrCreate(Map& dictionary, const typename Map::key_type& key, Create create) {
    const auto found = dictionary.find(Detail::CheckedKey(key));
    return found == dictionary.end() ? Detail::Add(dictionary, key, create(key)) : found->second;
}

/// In a map of references the new value is a new object.
template <class Map, class T = typename Map::mapped_type>
T& GetOrNew(Map& dict, const typename Map::key_type& key) {
    return GetValueOrCreate(dict, key, [](const auto&) {
        if constexpr (std::derived_from<T, AnyRef>)
            return New<typename T::Target>();
        else
            return T();
    });
}

template <class Map>
typename Map::mapped_type& GetValueOrCreate(Map& dictionary, const typename Map::key_type& key) {
    return GetOrNew(dictionary, key);
}

/// Among elements with one key the last wins.
template <std::ranges::input_range Items, class KeySelector, class ValueSelector = std::identity>
auto ToUniqueDictionary(Items&& enumerable, KeySelector keySelector, ValueSelector valueSelector = {}) {
    std::unordered_map<SelectedBy<Items, KeySelector>, SelectedBy<Items, ValueSelector>> dictionary;
    ForEach(enumerable, [&](const auto& item) {
        const auto key = std::invoke(keySelector, item);
        AddOrSet(dictionary, key, std::invoke(valueSelector, item));
    });
    return dictionary;
}

template <std::ranges::input_range Items, class KeySelector>
auto ToGroupDictionary(Items&& enumerable, KeySelector keySelector) {
    std::unordered_map<SelectedBy<Items, KeySelector>, std::vector<ItemOf<Items>>> dictionary;
    for (const auto& group : DivideByFunc(enumerable, std::move(keySelector)))
        dictionary.insert(group);
    return dictionary;
}

template <std::ranges::input_range Items>
auto ToHashSet(Items&& list) {
    std::unordered_set<ItemOf<Items>> set;
    std::ranges::copy(list, std::inserter(set, set.end()));
    return set;
}

template <std::ranges::input_range Items>
auto ToLinkedList(Items&& enumerable) {
    std::list<ItemOf<Items>> list;
    std::ranges::copy(enumerable, std::back_inserter(list));
    return list;
}

template <std::ranges::input_range Items>
auto ToQueue(Items&& enumerable) {
    std::queue<ItemOf<Items>> queue;
    for (const auto& item : enumerable)
        queue.push(item);
    return queue;
}

auto ToRandomQueue(std::ranges::input_range auto&& list) {
    auto shuffled = ToVector(list);
    Shuffle(shuffled);
    return ToQueue(shuffled);
}

/// Refills a list or a set. The items are read first, so they may come from the target itself.
template <class Target>
void SetItems(Target& list, std::ranges::input_range auto&& items) {
    const auto read = ToVector(items);
    list = Target(read.begin(), read.end());
}

/// A repeated key is an ArgumentError, which leaves the entries before it.
template <class Map, class KeySelector, class ValueSelector = std::identity>
void SetItems(Map& dict, std::ranges::input_range auto&& items, KeySelector keySelector,
              ValueSelector valueSelector = {}) {
    const auto read = ToVector(items);
    dict.clear();
    for (const auto& item : read) {
        const auto key = std::invoke(keySelector, item);
        Detail::Add(dict, key, std::invoke(valueSelector, item));
    }
}

template <std::ranges::input_range Items, class Selector>
auto SelectArray(Items&& list, Selector selector) {
    const auto items = ToVector(list);
    std::vector<SelectedBy<Items, Selector>> selected;
    selected.reserve(items.size());
    for (const auto& item : items)
        selected.push_back(std::invoke(selector, item));
    return selected;
}

auto CreateCopy(const IndexedList auto& array) {
    return ToVector(array);
}

/// Keeps the length.
template <IndexedList Items>
void Reset(Items& array) {
    std::fill(std::ranges::begin(array), std::ranges::end(array), ItemOf<Items>());
}

/// Without a length, all from `index` on. A part that leaves the source is a RangeError.
auto SubArray(std::ranges::input_range auto&& enumerable, int index, std::optional<int> length = std::nullopt) {
    auto items = ToVector(enumerable);
    const int64_t end = length ? int64_t{index} + *length : std::ssize(items);
    if (index < 0 || end < index || end > std::ssize(items))
        throw RangeError("The part lies outside the sequence.");
    return decltype(items)(items.begin() + index, items.begin() + end);
}

/// Later changes of the list show through.
template <class T>
std::shared_ptr<const std::vector<T>> AsReadOnly(std::shared_ptr<std::vector<T>> list) {
    if (!list)
        ThrowNullReference();
    return list;
}

template <class T>
std::shared_ptr<const std::vector<T>> AsReadOnlyOrEmpty(std::shared_ptr<std::vector<T>> list) {
    return {list, list ? list.get() : &EmptyArray<T>()};
}

/// `order` is a comparison of two elements that gives a sign, or a selector of keys for `Compare`.
template <std::ranges::input_range Items, class Order = std::identity>
auto ToArraySorted(Items&& enumerable, Order order = {}) {
    using T = ItemOf<Items>;
    auto sorted = ToVector(enumerable);
    // Unlike std::sort, this stays in bounds when the order contradicts itself.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const T& a, const T& b) {
        if constexpr (std::invocable<Order&, const T&, const T&>)
            return order(a, b) < 0;
        else
            return Compare(std::invoke(order, a), std::invoke(order, b)) < 0;
    });
    return sorted;
}

auto ToListSorted(std::ranges::input_range auto&& enumerable, auto compairSelector) {
    return ToArraySorted(enumerable, std::move(compairSelector));
}

/// As `ToArraySorted`, in place. A failing comparison leaves the list as it was.
template <IndexedList Items, class Order = std::identity>
void Sort(Items& list, Order order = {}) {
    auto sorted = ToArraySorted(list, std::move(order));
    if (sorted.size() != std::ranges::size(list))
        throw InvalidOperationError("The list was resized while it was sorted.");
    std::move(sorted.begin(), sorted.end(), std::ranges::begin(list));
}

} // namespace Quarnel::ArrayUtils
