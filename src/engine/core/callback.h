#pragma once

#include "engine/core/ref.h"

#include <span>
#include <type_traits>
#include <vector>

namespace Zendra {

/// The subscriber list of a `Delegate`, whatever its signature. Lists are immutable and shared between copies.
class AnyDelegate {
public:
    explicit operator bool() const { return _list.IsAssigned(); }
    size_t Count() const { return Entries().size(); }

    friend bool operator==(const AnyDelegate& a, const AnyDelegate& b);
    friend bool operator==(const AnyDelegate& a, std::nullptr_t) { return !a; }

protected:
    std::span<const Ref<Object>> Entries() const;
    void Append(const AnyDelegate& other);
    void RemoveLast(const AnyDelegate& other);
    bool Includes(const AnyDelegate& other) const;

    /// Absent, the only entry, or a list of several.
    Ref<Object> _list;

private:
    void Assign(std::vector<Ref<Object>> entries);
};

template <class Signature>
class Delegate;

/// A multicast callable. Subscribers run in order, from a snapshot; a failure stops the rest and reaches the caller.
/// Entries are equal when they are the same method of the same object, the same function, or copies of one closure.
template <class Result, class... Args>
class Delegate<Result(Args...)> : public AnyDelegate {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    template <class F>
        requires(!std::is_same_v<F, Delegate> && std::is_invocable_r_v<Result, F&, const Args&...>)
    Delegate(F function) {
        if constexpr (std::is_base_of_v<AnyDelegate, F> || std::is_pointer_v<F>) {
            if (!function)
                return;
        }
        _list = New<Bound<F>>(nullptr, std::move(function));
    }

    /// A method of `owner`, or a closure that uses it: `{this, &Racer::Finish}`, `{this, [this] { … }}`.
    /// The entry keeps the owner's memory alive.
    template <class Owner, class F>
    Delegate(const Ref<Owner>& owner, F function) {
        if constexpr (std::is_member_function_pointer_v<F>)
            _list = New<Bound<Method<F>>>(owner, Method<F>(owner.operator->(), function));
        else
            _list = New<Bound<F>>(owner, std::move(function));
    }
    template <class Owner, class F>
    Delegate(Owner* owner, F function) : Delegate(Ref<Owner>(owner), std::move(function)) {}

    /// Gives the last subscriber's result. Without subscribers it does nothing, or fails when a result is due.
    Result operator()(const Args&... args) const {
        const Delegate snapshot = *this;
        const auto entries = snapshot.Entries();
        if (entries.empty()) {
            if constexpr (std::is_void_v<Result>)
                return;
            else
                ThrowNullReference();
        }
        for (const auto& entry : entries.first(entries.size() - 1))
            static_cast<void>(static_cast<Entry&>(*entry).Call(args...));
        return static_cast<Entry&>(*entries.back()).Call(args...);
    }

    /// This delegate, or a NullReferenceError when it has no subscriber.
    const Delegate& Required() const {
        if (!*this)
            ThrowNullReference();
        return *this;
    }

    Delegate& operator+=(const Delegate& other) {
        Append(other);
        return *this;
    }
    /// Removes the last occurrence, if any.
    Delegate& operator-=(const Delegate& other) {
        RemoveLast(other);
        return *this;
    }
    friend Delegate operator+(Delegate a, const Delegate& b) { return a += b; }

    bool Contains(const Delegate& other) const { return Includes(other); }

    /// Each subscriber as a delegate of its own.
    std::vector<Delegate> Subscribers() const {
        std::vector<Delegate> subscribers;
        for (const auto& entry : Entries())
            subscribers.emplace_back()._list = entry;
        return subscribers;
    }

private:
    struct Entry : Object {
        virtual Result Call(const Args&... args) = 0;
    };

    template <class Pointer>
    struct Method;
    template <class Function, class Class>
    struct Method<Function Class::*> {
        Class* object;
        Function Class::* method;

        Method(Class* owner, Function Class::* pointer) : object(owner), method(pointer) {}
        decltype(auto) operator()(const Args&... args) const { return (object->*method)(args...); }
        bool operator==(const Method&) const = default;
    };

    template <class F>
    struct Bound final : Entry {
        Bound(Ref<Object> keptAlive, F callable) : owner(std::move(keptAlive)), function(std::move(callable)) {}

        Result Call(const Args&... args) override { return static_cast<Result>(function(args...)); }
        bool Equals(const Object& other) const override {
            if constexpr (std::is_pointer_v<F> || requires { function.method; })
                return typeid(other) == typeid(Bound) && static_cast<const Bound&>(other).function == function;
            else
                return this == &other;
        }

        Ref<Object> owner;
        F function;
    };
};

template <class... Args>
using Callback = Delegate<void(Args...)>;

} // namespace Zendra
