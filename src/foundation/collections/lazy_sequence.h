#pragma once

#include "foundation/prelude.h"

#include <iterator>
#include <memory>
#include <ranges>

namespace Quarnel {

/// One walk over a lazy sequence: a coroutine that `co_yield`s the elements. It lets go of all that it holds as soon as
/// it ends or fails, and cannot be rewound.
template <class T>
class Pass {
public:
    struct promise_type {
        Pass get_return_object() { return Pass(Frame::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(T element) {
            current.emplace(std::move(element));
            return {};
        }
        void return_void() {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        std::optional<T> current;
        std::exception_ptr error;
    };

    Pass(Pass&& other) noexcept : _frame(std::exchange(other._frame, nullptr)) {}
    Pass& operator=(Pass other) noexcept {
        std::swap(_frame, other._frame);
        return *this;
    }
    ~Pass() { Release(); }

    /// Tells whether there was another element.
    bool Advance() {
        if (!_frame)
            return false;
        _frame.resume();
        if (!_frame.done())
            return true;
        const std::exception_ptr error = _frame.promise().error;
        Release();
        if (error)
            std::rethrow_exception(error);
        return false;
    }

    /// An InvalidOperationError unless the last advance found an element.
    const T& Current() const {
        const std::optional<T>* current = _frame ? &_frame.promise().current : nullptr;
        if (!current || !*current)
            throw InvalidOperationError("The pass is not at an element.");
        return **current;
    }

    bool HasEnded() const { return !_frame; }
    /// Ends the pass early.
    void Release() {
        if (_frame)
            std::exchange(_frame, nullptr).destroy();
    }

private:
    using Frame = std::coroutine_handle<promise_type>;

    explicit Pass(Frame frame) : _frame(frame) {}

    Frame _frame;
};

/// A range that does its work while it is walked, and anew for each walk. It and its passes own what they read, so
/// neither can dangle. A default one is missing: walking it is a NullReferenceError.
template <class T>
class LazySequence {
public:
    class Iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        explicit Iterator(Pass<T> pass) : _pass(std::move(pass)) { _pass.Advance(); }

        const T& operator*() const { return _pass.Current(); }
        Iterator& operator++() {
            _pass.Advance();
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return _pass.HasEnded(); }

    private:
        Pass<T> _pass;
    };

    LazySequence() = default;
    /// Each pass is `walk(arguments...)`: a coroutine that captures nothing and takes its parameters by value.
    template <class Walk, class... Args>
        requires std::is_invocable_r_v<Pass<T>, const Walk&, const Args&...>
    explicit LazySequence(Walk walk, Args... arguments)
        : _begin([walk, ... arguments = std::move(arguments)] { return walk(arguments...); }) {}

    explicit operator bool() const { return static_cast<bool>(_begin); }

    /// A pass that has not advanced yet.
    Pass<T> BeginPass() const { return _begin(); }
    Iterator begin() const { return Iterator(BeginPass()); }
    std::default_sentinel_t end() const { return {}; }

private:
    Delegate<Pass<T>()> _begin;
};

template <class Items>
concept IndexedList = std::ranges::random_access_range<Items> && std::ranges::sized_range<Items>;

template <std::ranges::input_range Items>
auto ToVector(Items&& items) {
    std::vector<std::ranges::range_value_t<Items>> elements;
    if constexpr (std::ranges::sized_range<Items>)
        elements.reserve(std::ranges::size(items));
    for (auto&& element : items)
        elements.push_back(element);
    return elements;
}

// `Lazily` makes a sequence of any source. Shared lists are read as they are when a pass reaches each element; a
// plain range is copied, since nothing says how long it lives.

template <class T>
LazySequence<T> Lazily(LazySequence<T> sequence) {
    return sequence;
}

LazySequence<Value> Lazily(Ref<List> list);

template <IndexedList Items>
auto Lazily(std::shared_ptr<Items> list) {
    using T = std::ranges::range_value_t<Items>;
    const auto walk = [](std::shared_ptr<Items> items) -> Pass<T> {
        for (size_t i = 0; i < items->size(); ++i)
            co_yield (*items)[i];
    };
    return list ? LazySequence<T>(walk, std::move(list)) : LazySequence<T>();
}

template <std::ranges::forward_range Items>
auto Lazily(Items&& items) {
    return Lazily(std::make_shared<const std::vector<std::ranges::range_value_t<Items>>>(ToVector(items)));
}

/// The element type of whatever `Lazily` takes.
template <class Source>
using ElementOf = std::ranges::range_value_t<decltype(Lazily(std::declval<Source>()))>;

/// What a selector makes of the elements of a source.
template <class Source, class Selector>
using SelectedBy = std::decay_t<std::invoke_result_t<Selector&, const ElementOf<Source>&>>;

template <class T, class Predicate>
LazySequence<T> Where(LazySequence<T> source, Predicate predicate) {
    const auto walk = [](LazySequence<T> items, Predicate keeps) -> Pass<T> {
        for (const T& item : items) {
            if (keeps(item))
                co_yield item;
        }
    };
    return LazySequence<T>(walk, std::move(source), std::move(predicate));
}

template <class T, class Selector>
auto Select(LazySequence<T> source, Selector selector) {
    using Result = SelectedBy<LazySequence<T>, Selector>;
    const auto walk = [](LazySequence<T> items, Selector select) -> Pass<Result> {
        for (const T& item : items)
            co_yield std::invoke(select, item);
    };
    return LazySequence<Result>(walk, std::move(source), std::move(selector));
}

} // namespace Quarnel
