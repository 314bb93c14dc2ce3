#pragma once

#include "foundation/collections/lazy_sequence.h"
#include "foundation/common_utils.h"

#include <unordered_map>

// A source is anything that `Lazily` takes. No callback runs, and no argument is tested, before a pass advances.

namespace Quarnel::EnumerableExt {

class EmptyListException : public InvalidOperationError {
public:
    EmptyListException() : InvalidOperationError("The source sequence is empty") {}
};

/// The elements that are a TResult.
template <class TResult, class Source>
LazySequence<Ref<TResult>> As(Source&& list) {
    const auto walk = [](LazySequence<ElementOf<Source>> items) -> Pass<Ref<TResult>> {
        for (const auto& item : items) {
            if (const Ref<TResult> object = Value::Of(item).template AsObject<TResult>(); object.IsAssigned())
                co_yield object;
        }
    };
    return LazySequence<Ref<TResult>>(walk, Lazily(list));
}

} // namespace Quarnel::EnumerableExt

namespace Quarnel::LinqEx {

class EmptyListException : public InvalidOperationError {
public:
    EmptyListException() : InvalidOperationError("The source sequence is empty") {}
};

/// Calls `action` with each element and its position, at once.
template <class Source, class Action>
void Each(Source&& ie, Action action) {
    int position = 0;
    for (const auto& element : Lazily(ie))
        action(element, position++);
}

/// Ends with the shorter; `b` advances only when `a` had an element.
template <class First, class Second>
auto Zip(First&& a, Second&& b) {
    using Pair = std::pair<ElementOf<First>, ElementOf<Second>>;
    const auto walk = [](LazySequence<ElementOf<First>> first, LazySequence<ElementOf<Second>> second) -> Pass<Pair> {
        auto left = first.BeginPass();
        auto right = second.BeginPass();
        while (left.Advance() && right.Advance())
            co_yield Pair(left.Current(), right.Current());
    };
    return LazySequence<Pair>(walk, Lazily(a), Lazily(b));
}

} // namespace Quarnel::LinqEx

namespace Quarnel::ArrayUtils {
namespace Detail {

/// A map cannot hold an absent key.
template <class Key>
const Key& CheckedKey(const Key& key) {
    if (ObjectUtils::IsAbsent(key))
        throw ArgumentError("The key is absent.");
    return key; // NOLINT(bugprone-return-const-ref-from-parameter): callers use it within the same expression
}

/// A predicate as it is; anything else is the element to look for.
template <class T, class Sought>
auto Matcher(Sought sought) {
    if constexpr (std::predicate<Sought&, const T&>)
        return sought;
    else
        return [wanted = T(std::move(sought))](const T& element) { return CommonUtils::AreEqual(element, wanted); };
}

} // namespace Detail

template <class Source>
auto AsReadOnly(Source list) {
    return Lazily(std::move(list));
}

template <class Source>
auto AsReadOnlyOrEmpty(Source list) {
    const auto sequence = Lazily(std::move(list));
    return sequence ? sequence : Lazily(std::vector<ElementOf<Source>>());
}

/// An absent reference stays absent; an element that is no TResult is an InvalidCastError when the pass reaches it.
template <class TResult, class Source>
auto Cast(Source&& enumerable) {
    using Held = std::conditional_t<ReferenceType<TResult>, Ref<TResult>, TResult>;
    return Select(Lazily(enumerable), [](const ElementOf<Source>& element) {
        const Value value = Value::Of(element);
        if (!value.Is<Held>() && !(ReferenceType<TResult> && value.IsNone()))
            throw InvalidCastError("An element is not a " + TypeOf<Held>().Name() + ".");
        return value.As<Held>();
    });
}

template <class TResult, class Source>
auto SelectOfType(Source&& enumerable) {
    return EnumerableExt::As<TResult>(enumerable);
}

/// Without absent references and destroyed objects.
template <class Source>
auto SelectNotNull(Source&& enumerable) {
    return Where(Lazily(enumerable), [](const auto& element) { return !ObjectUtils::IsNull(element); });
}

/// The results that are not absent; destroyed objects are kept.
template <class Source, class Selector>
auto SelectNotNull(Source&& enumerable, Selector selector) {
    return Where(Select(Lazily(enumerable), std::move(selector)),
                 [](const auto& result) { return !ObjectUtils::IsAbsent(result); });
}

template <class Source>
auto Except(Source&& enumerable, ElementOf<Source> execpt) {
    return Where(Lazily(enumerable), [execpt](const auto& element) { return !CommonUtils::AreEqual(element, execpt); });
}

/// Chunks of `count`, the last one holding the rest. A full chunk comes once the element after it was read.
template <class Source>
auto DivideByCount(Source&& source, int count) {
    using T = ElementOf<Source>;
    const auto walk = [](LazySequence<T> items, int size) -> Pass<std::vector<T>> {
        if (size < 1)
            throw ArgumentError("count can't be less then 1");
        std::vector<T> chunk;
        for (const T& item : items) {
            if (std::ssize(chunk) == size) {
                co_yield chunk;
                chunk.clear();
            }
            chunk.push_back(item);
        }
        if (!chunk.empty())
            co_yield chunk;
    };
    return LazySequence<std::vector<T>>(walk, Lazily(source), count);
}

/// Each key with its elements, in order of first appearance. The first advance reads the whole source.
template <class Source, class Selector>
auto DivideByFunc(Source&& source, Selector func) {
    using T = ElementOf<Source>;
    using Key = SelectedBy<Source, Selector>;
    using Group = std::pair<Key, std::vector<T>>;
    const auto walk = [](LazySequence<T> items, Selector keyOf) -> Pass<Group> {
        std::vector<Group> groups;
        std::unordered_map<Key, size_t> positions;
        for (const T& item : items) {
            const Key key = std::invoke(keyOf, item);
            const auto [position, isNew] = positions.try_emplace(Detail::CheckedKey(key), groups.size());
            if (isNew)
                groups.emplace_back(key, std::vector<T>());
            groups[position->second].second.push_back(item);
        }
        for (Group& group : groups)
            co_yield std::move(group);
    };
    return LazySequence<Group>(walk, Lazily(source), std::move(func));
}

template <class Source, class T = ElementOf<Source>>
LazySequence<T> InsertToStart(Source&& enumerable, std::type_identity_t<T> element) {
    const auto walk = [](LazySequence<T> items, T first) -> Pass<T> {
        co_yield first;
        for (const T& item : items)
            co_yield item;
    };
    return LazySequence<T>(walk, Lazily(enumerable), std::move(element));
}

template <class Source, class T = ElementOf<Source>>
LazySequence<T> InsertToEnd(Source&& enumerable, std::type_identity_t<T> element) {
    const auto walk = [](LazySequence<T> items, T last) -> Pass<T> {
        for (const T& item : items)
            co_yield item;
        co_yield last;
    };
    return LazySequence<T>(walk, Lazily(enumerable), std::move(element));
}

/// A negative index inserts nothing; one beyond the end is an ArgumentError after the last element.
template <class Source, class T = ElementOf<Source>>
LazySequence<T> InsertAt(Source&& enumerable, std::type_identity_t<T> element, int index) {
    const auto walk = [](LazySequence<T> items, T inserted, int place) -> Pass<T> {
        int64_t position = 0;
        for (const T& item : items) {
            if (position++ == place)
                co_yield inserted;
            co_yield item;
        }
        if (position < place)
            throw ArgumentError("index " + std::to_string(place) + " more than enumerable");
        if (position == place)
            co_yield inserted;
    };
    return LazySequence<T>(walk, Lazily(enumerable), std::move(element), index);
}

/// `sought` is an element or a predicate.
template <class Source, class Sought>
LazySequence<int> IndexesOf(Source&& list, Sought sought) {
    using T = ElementOf<Source>;
    auto matcher = Detail::Matcher<T>(std::move(sought));
    const auto walk = [](LazySequence<T> items, decltype(matcher) matches) -> Pass<int> {
        int position = 0;
        for (const T& item : items) {
            if (matches(item))
                co_yield position;
            ++position;
        }
    };
    return LazySequence<int>(walk, Lazily(list), std::move(matcher));
}

/// While below `max`. A step of 0 repeats for ever; a negative one falls to the end of the 32-bit range.
LazySequence<int> Range(int min, int max, int step = 1);
LazySequence<int> Range(int max);

} // namespace Quarnel::ArrayUtils
