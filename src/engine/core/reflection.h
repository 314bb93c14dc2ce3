#pragma once

#include "engine/core/value_traits.h"

#include <bit>
#include <initializer_list>

namespace Zendra {

/// What registering a type gives. Keep it in a constant: at namespace scope, or, to reach private members,
/// in a `static const Registration registered;` of the class.
class Registration {
protected:
    /// An empty name keeps the C++ name and leaves the type out of `Type::All`: for instances of class templates.
    Registration(const Type& type, std::string_view name, Value (*create)());
    explicit Registration(std::string_view staticClassName);

    void AddField(std::string_view name, ptrdiff_t offset, const FieldAccess& access, bool isStored);
    Member& Add(std::string_view name, Member::Kind kind, const Type* type);
    Member& Last();
    void AddAttribute(Ref<Object> attribute);
    void AddEnumMember(std::string_view name, int64_t number);
    void SetTitle(std::string_view title);
    void SetCategory(std::string_view category);
    void SetShortForm(std::function<Value(const Value&)> read);

private:
    Type* _type;
};

namespace Detail {

template <class T>
constexpr auto ClearFunction() -> void (*)(void*) {
    if constexpr (std::is_trivially_destructible_v<T> || std::is_same_v<T, std::string> ||
                  !std::is_default_constructible_v<T>)
        return nullptr;
    else
        return [](void* field) { std::exchange(*static_cast<T*>(field), T()); };
}

template <class T>
inline constexpr FieldAccess fieldAccess{
    &TypeOf<T>, [](const void* field) { return Value::Of(*static_cast<const T*>(field)); },
    [](void* field, const Value& value) { *static_cast<T*>(field) = value.As<T>(); }, ClearFunction<T>()};

/// What a parameter or result of type T is held in.
template <class T>
using Held = std::conditional_t<std::is_same_v<std::decay_t<T>, std::string_view>, std::string, std::decay_t<T>>;

template <class Self, class Result, class... Args>
struct Callable {
    static constexpr bool isStatic = std::is_void_v<Self>;

    static const Type* ResultType() {
        if constexpr (std::is_void_v<Result>)
            return nullptr;
        else
            return &TypeOf<Held<Result>>();
    }
    static std::vector<const Type*> Parameters() { return {&TypeOf<Held<Args>>()...}; }

    template <class F>
    static Member::Thunk Thunk(F function) {
        return [function](const Value& target, std::span<const Value> arguments) {
            return Call(function, target, arguments, std::index_sequence_for<Args...>());
        };
    }

private:
    template <class F, size_t... Index>
    static Value Call(F function, const Value& target, [[maybe_unused]] std::span<const Value> arguments,
                      std::index_sequence<Index...>) {
        const auto call = [&]() -> decltype(auto) {
            if constexpr (isStatic)
                return function(arguments[Index].As<Held<Args>>()...);
            else if constexpr (ReferenceType<Self>)
                return ((*target.AsObject<Self>()).*function)(arguments[Index].As<Held<Args>>()...);
            else
                return (static_cast<Self*>(target.Address())->*function)(arguments[Index].As<Held<Args>>()...);
        };
        if constexpr (std::is_void_v<Result>) {
            call();
            return {};
        } else {
            return Value::Of(call());
        }
    }
};

template <class Result, class... Args>
Callable<void, Result, Args...> Describe(Result (*)(Args...));
template <class Self, class Result, class... Args>
Callable<Self, Result, Args...> Describe(Result (Self::*)(Args...));
template <class Self, class Result, class... Args>
Callable<Self, Result, Args...> Describe(Result (Self::*)(Args...) const);

} // namespace Detail

/// Registers a class, an interface or a record under its full name. Its bases are found without being named.
/// A member is public unless its name begins with "_" or `NonPublic` follows it.
template <class T>
class Class : public Registration {
public:
    explicit Class(std::string_view name = {})
        requires(!std::is_void_v<T>)
        : Registration(TypeOf<T>(), name, Factory()) {}
    /// `Class<void>` lists the functions of a namespace.
    explicit Class(std::string_view name)
        requires std::is_void_v<T>
        : Registration(name) {}

    /// A field that content sets and cloning copies.
    template <class F, class Owner>
    Class& Field(std::string_view name, F Owner::* field) {
        AddField(name, OffsetOf<F>(field), Detail::fieldAccess<F>, true);
        return *this;
    }
    /// A field of run-time state, an event too: graphs reach it, and destruction empties it.
    template <class F, class Owner>
    Class& State(std::string_view name, F Owner::* field) {
        AddField(name, OffsetOf<F>(field), Detail::fieldAccess<F>, false);
        return *this;
    }

    /// Free functions make a static property.
    template <class Getter>
    Class& Property(std::string_view name, Getter getter) {
        AddCallable(name, Member::Kind::Property, getter);
        return *this;
    }
    template <class Getter, class Setter>
    Class& Property(std::string_view name, Getter getter, Setter setter) {
        AddCallable(name, Member::Kind::Property, getter).setter = decltype(Detail::Describe(setter))::Thunk(setter);
        return *this;
    }
    /// A property that content sets and cloning copies; both do so before the object wakes.
    template <class Getter, class Setter>
    Class& StoredProperty(std::string_view name, Getter getter, Setter setter) {
        Property(name, getter, setter).Last().isStored = true;
        return *this;
    }

    /// A method that graphs, animation events and messages call by name. Overloads differ in their argument count.
    template <class Function>
    Class& Method(std::string_view name, Function function) {
        AddCallable(name, Member::Kind::Method, function);
        return *this;
    }

    /// Clamps what content or a graph writes to the last member.
    Class& Range(int min, int max) {
        Last().range = {min, max};
        return *this;
    }
    Class& Label(std::string_view label) {
        Last().label = label;
        return *this;
    }
    Class& NonPublic() {
        Last().isPublic = false;
        return *this;
    }
    /// Attaches to the last member, or to the class while it has none.
    Class& Attribute(Ref<Object> attribute) {
        AddAttribute(std::move(attribute));
        return *this;
    }
    Class& Title(std::string_view title) {
        SetTitle(title);
        return *this;
    }
    Class& Category(std::string_view category) {
        SetCategory(category);
        return *this;
    }
    /// Lets content give a text, a number or an array in place of the fields; `read` makes the instance of it.
    template <class Read>
    Class& ShortForm(Read read) {
        SetShortForm([read](const Value& literal) { return Value::Of(read(literal)); });
        return *this;
    }

private:
    static auto Factory() -> Value (*)() {
        if constexpr (std::is_base_of_v<Object, T> && std::is_default_constructible_v<T>)
            return [] { return Value::Holding<Ref<Object>>(New<T>()); };
        else
            return nullptr;
    }

    template <class F, class Owner = T>
    static ptrdiff_t OffsetOf(std::type_identity_t<F Owner::*> field) {
        return std::bit_cast<ptrdiff_t>(field);
    }

    template <class Function>
    Member& AddCallable(std::string_view name, Member::Kind kind, Function function) {
        using Callable = decltype(Detail::Describe(function));
        Member& member = Add(name, kind, Callable::ResultType());
        member.isStatic = Callable::isStatic;
        member.parameters = Callable::Parameters();
        member.call = Callable::Thunk(function);
        return member;
    }
};

using StaticClass = Class<void>;

template <class T>
class Enum : public Registration {
public:
    Enum(std::string_view name, std::initializer_list<std::pair<std::string_view, T>> members)
        : Registration(TypeOf<T>(), name, nullptr) {
        for (const auto& [memberName, value] : members)
            AddEnumMember(memberName, static_cast<int64_t>(value));
    }
};

} // namespace Zendra
