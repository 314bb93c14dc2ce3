/*
 * Decides at compile time how each C++ type enters and leaves a `Value`. `Value::Of`, `Is`, `As`
 * and `TypeOf` all forward to the specialisation chosen here, and a type that matches none is
 * copied into a `Box`. Testing never converts, whereas reading falls back on `Value::ConvertTo`
 * and can throw. The `implicit` flag decides whether the converting constructor of `Value` accepts
 * the type or the caller must write `Value::Of`.
 */
#pragma once

#include "engine/core/type.h"

#include <limits>
#include <utility>

namespace Zendra {

/// Held by `Ref`: an `Object`, or an interface (a polymorphic class that is abstract or has no data).
template <class T>
concept ReferenceType =
    std::is_base_of_v<Object, T> || std::is_abstract_v<T> || (std::is_polymorphic_v<T> && sizeof(T) == sizeof(void*));

// Wrapping copies the content into a new box, so later changes to the original do not reach the
// value.
template <class T>
struct ValueTraits {
    static constexpr bool implicit = false;

    static const Type& GetType() {
        static const Type& type = Declare();
        return type;
    }
    static Value Wrap(const T& value) { return Value::Holding<Ref<Object>>(New<Box<T>>(value)); }
    static bool Holds(const Value& value) { return value.AsObject<Box<T>>().IsAssigned(); }
    // `ConvertTo` returns a temporary that may be the sole owner of the box. It lives until the
    // end of the full expression, so the T has to be copied out here and no pointer to it may be
    // kept.
    static T Unwrap(const Value& value) { return *static_cast<const T*>(value.ConvertTo(GetType()).Address()); }

private:
    // A reference type is only looked up, with no kind or creator given. A type without a default
    // constructor is declared without a creator.
    static const Type& Declare() {
        constexpr TypeKind boxedKind = std::is_base_of_v<AnyDelegate, T> ? TypeKind::Callback : TypeKind::Record;
        if constexpr (ReferenceType<T>)
            return Type::Of(typeid(T));
        else if constexpr (std::is_default_constructible_v<T>)
            return Type::Declare(typeid(T), boxedKind, [] { return Wrap(T()); });
        else
            return Type::Declare(typeid(T), boxedKind);
    }
};

// Its type is `Any`, so a `Value` passes through untouched, none included.
template <>
struct ValueTraits<Value> {
    static constexpr bool implicit = false;

    static const Type& GetType();
    static Value Wrap(const Value& value) { return value; }
    static bool Holds(const Value&) { return true; }
    static Value Unwrap(const Value& value) { return value; }
};

/// The types that a `Value` holds in place.
template <class T>
struct InlineValueTraits {
    static constexpr bool implicit = true;

    static const Type& GetType();
    static Value Wrap(const T& value) { return Value::Holding<T>(value); }
    static bool Holds(const Value& value) { return value.Stored<T>(); }
    static T Unwrap(const Value& value);
};

// Matches exact types only, with no conversions, so bool, for one, is not taken for an integer.
template <class T, class... Candidates>
concept OneOf = (std::is_same_v<T, Candidates> || ...);

template <OneOf<bool, int32_t, int64_t, float, double, std::string, Vector2, Vector3, Quaternion, Color> T>
struct ValueTraits<T> : InlineValueTraits<T> {};

/// The other integers travel as the smallest of int32 and int64 that holds them.
template <OneOf<int8_t, uint8_t, int16_t, uint16_t, uint32_t, unsigned long, long long, unsigned long long> T>
struct ValueTraits<T> {
    using Wide = std::conditional_t<(sizeof(T) < sizeof(int32_t)), int32_t, int64_t>;
    static constexpr bool implicit = true;

    static const Type& GetType() { return TypeOf<Wide>(); }
    static Value Wrap(T value) { return Value::Holding(static_cast<Wide>(value)); }
    // Looks at the wide type alone: an int32_t 300 counts as held for uint8_t, although `Unwrap`
    // refuses it.
    static bool Holds(const Value& value) { return value.Is<Wide>(); }
    static T Unwrap(const Value& value) {
        const auto wide = value.As<Wide>();
        // Compares by numeric value across signedness, so -1 is refused for uint32_t, and 300 is
        // refused for uint8_t instead of becoming 44.
        if (!std::in_range<T>(wide))
            throw OverflowError("The number " + std::to_string(wide) + " does not fit its type.");
        return static_cast<T>(wide);
    }
};

// Works in one direction: the characters are copied into a std::string, and there is no `Unwrap`,
// so nobody can read a view into a temporary value. A pointer must not be null, and an array is
// read up to its first zero character.
template <class T>
    requires OneOf<T, std::string_view, const char*> ||
             (std::is_bounded_array_v<T> && std::is_same_v<std::remove_extent_t<T>, char>)
struct ValueTraits<T> {
    static constexpr bool implicit = true;

    static const Type& GetType() { return TypeOf<std::string>(); }
    static Value Wrap(std::string_view text) { return Value::Holding(std::string(text)); }
};

template <class T>
    requires std::is_enum_v<T>
struct ValueTraits<T> {
    static constexpr bool implicit = true;

    static const Type& GetType() {
        static const Type& type = Type::Declare(typeid(T), TypeKind::Enum);
        return type;
    }
    // The number travels with its type, which is what later tells two enums with equal numbers
    // apart.
    static Value Wrap(T value) { return Value::Holding(EnumValue{&GetType(), static_cast<int64_t>(value)}); }
    static bool Holds(const Value& value) { return value.GetType() == &GetType(); }
    // Goes through the enum type first because a direct `As<int64_t>` would also accept a value of
    // another enum. A plain 2 becomes an `EnumValue` with number 2, then an int64_t 2, then the T.
    static T Unwrap(const Value& value) { return static_cast<T>(value.ConvertTo(GetType()).template As<int64_t>()); }
};

template <class T>
struct ValueTraits<Ref<T>> {
    static constexpr bool implicit = true;

    static const Type& GetType() {
        static const Type& type = Type::Of(typeid(T));
        return type;
    }
    static Value Wrap(const Ref<T>& object) { return Value::Holding<Ref<Object>>(object); }
    static bool Holds(const Value& value) { return value.AsObject<T>().IsAssigned(); }
    // None gives an absent reference without any conversion. A value that holds something other
    // than a T goes to `ConvertTo`, where a registered conversion may supply an object; otherwise
    // it throws.
    static Ref<T> Unwrap(const Value& value) {
        if (Ref<T> object = value.AsObject<T>(); object.IsAssigned() || value.IsNone())
            return object;
        return value.ConvertTo(GetType()).template AsObject<T>();
    }
};

template <class T>
    requires std::is_base_of_v<Object, T>
struct ValueTraits<T*> : ValueTraits<Ref<T>> {};

// Travels as the reference that `Lock` returns, so the value holds a `Ref` and no longer a `Weak`;
// an absent one becomes none.
template <class T>
struct ValueTraits<Weak<T>> : ValueTraits<Ref<T>> {
    static Value Wrap(const Weak<T>& object) { return object.Lock(); }
};

// An empty optional travels as none under the type of T, so the type table does not show that it
// is optional. Reading none as an optional int32_t gives an empty one, where a plain int32_t would
// throw. An optional that contains an absent `Ref` comes back empty.
template <class T>
struct ValueTraits<std::optional<T>> {
    static constexpr bool implicit = ValueTraits<T>::implicit;

    static const Type& GetType() { return TypeOf<T>(); }
    static Value Wrap(const std::optional<T>& value) { return value ? Value::Of(*value) : Value(); }
    static bool Holds(const Value& value) { return value.IsNone() || value.Is<T>(); }
    static std::optional<T> Unwrap(const Value& value) {
        return value.IsNone() ? std::optional<T>() : std::optional<T>(value.As<T>());
    }
};

/// A vector is copied into a new `List` and out of one. Use `Ref<List>` where sharing or absence matters.
template <class T>
struct ValueTraits<std::vector<T>> {
    static constexpr bool implicit = true;

    static const Type& GetType() { return Type::ListOf(TypeOf<T>()); }
    static Value Wrap(const std::vector<T>& elements) {
        std::vector<Value> items;
        items.reserve(elements.size());
        // `Value::Of` is needed because elements may be records, which do not convert implicitly.
        for (const T& element : elements)
            items.push_back(Value::Of(element));
        return New<List>(TypeOf<T>(), std::move(items));
    }
    // The element type is not checked; items that do not fit show up only when `Unwrap` converts
    // them.
    static bool Holds(const Value& value) { return value.Is<Ref<List>>(); }
    // None gives an empty vector, and each item is converted on its own, so a list of int32_t can
    // be read as a vector of float.
    static std::vector<T> Unwrap(const Value& value) {
        std::vector<T> elements;
        if (const auto list = value.As<Ref<List>>()) {
            elements.reserve(list->Items().size());
            for (const Value& item : list->Items())
                elements.push_back(item.As<T>());
        }
        return elements;
    }
};

} // namespace Zendra
