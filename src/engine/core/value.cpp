/*
 * Holds one value in a variant and converts, prints and compares it. Conversions run through
 * `ConvertTo`, which tries the built-in rules first and then the functions that `Conversion`
 * objects have added to a list shared by the whole program. References enter the variant through
 * `Holding`, which turns absent ones into none, and the code below dereferences a stored reference
 * on that promise. The traits of the inline types are defined here too and fall back on
 * `ConvertTo` when a value holds another type.
 */
#include "engine/core/value.h"

#include "engine/core/text.h"
#include "engine/core/value_traits.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace Zendra {
namespace {

// Constant initialisation makes the list usable before any dynamic initialiser runs, so a global
// `Conversion` in another source file can add to it at startup in whatever order the files are
// initialised.
constinit std::vector<std::optional<Value> (*)(const Value&, const Type&)> conversions;

// Merges lambdas into one visitor. Where a plain and a generic lambda match equally well, the
// plain one wins, so the generic one takes only what is left.
template <class... Cases>
struct Overloads : Cases... {
    using Cases::operator()...;
};

// Throws instead of wrapping: 3000000000 is refused for int32_t, while -5 passes.
template <class Integer>
Integer Narrow(int64_t number) {
    if (!std::in_range<Integer>(number))
        throw OverflowError(fmt::format("{} does not fit {}.", number, TypeOf<Integer>().Name()));
    return static_cast<Integer>(number);
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The
// upper limit is excluded because 2^63 itself does not fit int64_t, and the negated test also
// catches NaN, for which both comparisons are false.
int64_t RoundToWhole(double number) {
    constexpr double limit = 0x1p63;
    const double rounded = std::nearbyint(number);
    if (!(rounded >= -limit && rounded < limit))
        throw OverflowError(fmt::format("{} does not fit a whole number.", Text::FromNumber(number)));
    return static_cast<int64_t>(rounded);
}

// An enum counts as its number here, but a bool does not, so a bool never converts to a number by
// the built-in rules.
std::optional<int64_t> WholeNumber(const Value& value) {
    if (const auto* small = value.Stored<int32_t>())
        return *small;
    if (const auto* large = value.Stored<int64_t>())
        return *large;
    if (const auto* member = value.Stored<EnumValue>())
        return member->number;
    return std::nullopt;
}

std::optional<double> RealNumber(const Value& value) {
    if (const auto* single = value.Stored<float>())
        return *single;
    if (const auto* wide = value.Stored<double>())
        return *wide;
    return std::nullopt;
}

// An empty result means that the rule does not apply and `ConvertTo` goes on; a number that is out
// of range throws instead.
std::optional<Value> ConvertNumber(const Value& value, const Type& type) {
    const auto whole = WholeNumber(value);
    const auto real = RealNumber(value);
    if (!whole && !real)
        return std::nullopt;
    switch (type.Kind()) {
    case TypeKind::Int32: return Narrow<int32_t>(whole ? *whole : RoundToWhole(*real));
    case TypeKind::Int64: return whole ? *whole : RoundToWhole(*real);
    case TypeKind::Float: return whole ? static_cast<float>(*whole) : static_cast<float>(*real);
    case TypeKind::Double: return whole ? static_cast<double>(*whole) : *real;
    // `IsNumber` is false for an enum value, so one enum does not turn into another through its
    // number, and a real number has no `whole`. The number need not belong to a declared member.
    case TypeKind::Enum:
        if (whole && value.IsNumber())
            return Value::Holding(EnumValue{&type, *whole});
        return std::nullopt;
    default: return std::nullopt;
    }
}

// Types with an empty state get their default. Scalars, vectors, enums and records have none, so
// they throw rather than quietly become zero.
Value ConvertNone(const Type& type) {
    switch (type.Kind()) {
    case TypeKind::Class:
    case TypeKind::List:
    case TypeKind::Text:
    case TypeKind::Callback: return type.Default();
    default: throw NullReferenceError(fmt::format("Cannot convert none to {}.", type.Name()));
    }
}

// Builds a separate list, so later changes to the source do not show in the result. One item that
// cannot be converted fails the whole conversion.
Value ConvertList(const List& list, const Type& type) {
    std::vector<Value> items;
    items.reserve(list.Items().size());
    for (const Value& item : list.Items())
        items.push_back(item.ConvertTo(*type.ElementType()));
    return New<List>(*type.ElementType(), std::move(items), type.IsArray());
}

// With several members of the same number the first one names it; a number without a member prints
// as digits, such as "7".
std::string EnumText(const EnumValue& value) {
    const auto& members = value.type->EnumMembers();
    const auto found = std::ranges::find(members, value.number, &Type::EnumMember::number);
    return found != members.end() ? found->name : std::to_string(value.number);
}

} // namespace

// The entry stays for the rest of the program, even after the `Conversion` object is gone.
Conversion::Conversion(std::optional<Value> (*function)(const Value&, const Type&)) {
    conversions.push_back(function);
}

Value::Value() noexcept = default;
Value::Value(const char* text) : _storage(std::string(text)) {}
Value::Value(const Value& other) = default;
// The source is reset to none. A defaulted move would leave it holding a moved-from text or
// reference.
Value::Value(Value&& other) noexcept : _storage(std::exchange(other._storage, {})) {}
Value::~Value() = default;

// Copying or moving happens while the parameter is made, so a copy that throws leaves this value
// unchanged, and assigning a value to itself works. The old content leaves with `other`.
Value& Value::operator=(Value other) noexcept {
    _storage.swap(other._storage);
    return *this;
}

// `IsAssigned` is the test here, not the truth of the reference: a destroyed object is still
// stored, and `IsNull` reports it later.
template <class Stored>
Value Value::Holding(Stored stored) {
    Value value;
    if constexpr (std::is_same_v<Stored, Ref<Object>>) {
        if (!stored.IsAssigned())
            return value;
    }
    value._storage.emplace<Stored>(std::move(stored));
    return value;
}

bool Value::IsNull() const {
    const auto* object = Stored<Ref<Object>>();
    return object ? !*object : IsNone();
}

bool Value::IsNumber() const {
    return Stored<int32_t>() || Stored<int64_t>() || Stored<float>() || Stored<double>();
}

// An object answers with its own class, not with `Object`, and a `Box` answers with the type of
// its content.
const Type* Value::GetType() const {
    return std::visit(Overloads{[](std::monostate) -> const Type* { return nullptr; },
                                [](const EnumValue& member) { return member.type; },
                                [](const Ref<Object>& object) { return &object->GetType(); },
                                []<class T>(const T&) { return &TypeOf<T>(); }},
                      _storage);
}

// A box is skipped, so the result points at the record inside it. For inline content it points
// into this very `Value` and ends with it or with its next assignment.
void* Value::Address() const {
    return std::visit(Overloads{[](std::monostate) -> void* { return nullptr; },
                                [](const Ref<Object>& object) -> void* {
                                    auto* box = dynamic_cast<AnyBox*>(object.Get());
                                    return box ? box->Address() : object.Get();
                                },
                                []<class T>(const T& stored) -> void* { return const_cast<T*>(&stored); }},
                      _storage);
}

// The order matters. `Any` comes first so that none passes through unchanged, and none is settled
// before `GetType()` is dereferenced, since it has no type. A value that already fits is returned
// as it is, so an object keeps its identity and a matching list is not copied.
Value Value::ConvertTo(const Type& type) const {
    if (type.Kind() == TypeKind::Any)
        return *this;
    if (IsNone())
        return ConvertNone(type);
    if (GetType()->IsA(type))
        return *this;
    if (auto number = ConvertNumber(*this, type))
        return std::move(*number);
    if (const auto* flat = Stored<Vector2>(); flat && type.Kind() == TypeKind::Vector3)
        return Vector3{flat->x, flat->y, 0};
    // Drops z: (1, 2, 3) becomes (1, 2).
    if (const auto* full = Stored<Vector3>(); full && type.Kind() == TypeKind::Vector2)
        return Vector2{full->x, full->y};
    if (const auto list = AsObject<List>(); list && type.Kind() == TypeKind::List)
        return ConvertList(*list, type);
    // The first function that answers wins, so where two cover the same pair of types, the one
    // registered earlier decides.
    for (const auto conversion : conversions) {
        if (auto converted = conversion(*this, type))
            return std::move(*converted);
    }
    throw InvalidCastError(fmt::format("Cannot convert {} to {}.", GetType()->Name(), type.Name()));
}

std::string Value::ToString(std::string_view pattern) const {
    return std::visit(Overloads{[](std::monostate) { return std::string(); },
                                [](bool flag) { return std::string(flag ? "True" : "False"); },
                                [&](int32_t number) { return Text::FormatNumber(int64_t{number}, pattern); },
                                [&](int64_t number) { return Text::FormatNumber(number, pattern); },
                                [&](float number) { return Text::FormatNumber(number, pattern); },
                                [&](double number) { return Text::FormatNumber(number, pattern); },
                                [](const std::string& text) { return text; },
                                [](const EnumValue& member) { return EnumText(member); },
                                [&](const Ref<Object>& object) {
                                    // A box needs its own path because `AnyBox::ToString` formats
                                    // with an empty pattern and would lose this one.
                                    const auto box = object.As<AnyBox>();
                                    return box ? box->Format(pattern) : object->ToString();
                                },
                                [](const auto& vector) { return vector.ToString(); }},
                      _storage);
}

// Outside of objects both the alternative and the content must match, so an int32_t 1 differs from
// an int64_t 1 and from 1.0.
bool operator==(const Value& a, const Value& b) {
    const auto* first = a.Stored<Ref<Object>>();
    const auto* second = b.Stored<Ref<Object>>();
    return first && second ? (*first)->Equals(**second) : a._storage == b._storage;
}

// Only this side is checked for its kind, because storages with different alternatives never
// compare equal.
bool Value::IsSameAs(const Value& other) const {
    return (IsNone() || Stored<Ref<Object>>()) && _storage == other._storage;
}

const Type& ValueTraits<Value>::GetType() {
    static const Type& type = Type::Declare(typeid(Value), TypeKind::Any);
    return type;
}

// The cast works only while `TypeKind` and `Value::Storage` keep the same order: std::string is
// alternative 6 and `TypeKind::Text` is 6. Inserting an entry in just one of them gives the types
// after it a wrong kind.
template <class T>
const Type& InlineValueTraits<T>::GetType() {
    // The kinds of the inline types are numbered as the alternatives of the storage.
    static const Type& type = Type::Declare(typeid(T), static_cast<TypeKind>(Value::Storage(T{}).index()),
                                            [] { return Value::Holding(T{}); });
    return type;
}

// After the conversion the inner `As` finds a T and returns at once. A registered conversion must
// therefore yield exactly the type it was asked for, or the inner call converts again.
template <class T>
T InlineValueTraits<T>::Unwrap(const Value& value) {
    if (const T* stored = value.Stored<T>())
        return *stored;
    return value.ConvertTo(GetType()).template As<T>();
}

// The members are defined in this source file, so an inline type added to value_traits.h needs a
// line here and one for `Holding` below, or it will not link.
template struct InlineValueTraits<bool>;
template struct InlineValueTraits<int32_t>;
template struct InlineValueTraits<int64_t>;
template struct InlineValueTraits<float>;
template struct InlineValueTraits<double>;
template struct InlineValueTraits<std::string>;
template struct InlineValueTraits<Vector2>;
template struct InlineValueTraits<Vector3>;
template struct InlineValueTraits<Quaternion>;
template struct InlineValueTraits<Color>;

template Value Value::Holding(bool);
template Value Value::Holding(int32_t);
template Value Value::Holding(int64_t);
template Value Value::Holding(float);
template Value Value::Holding(double);
template Value Value::Holding(std::string);
template Value Value::Holding(Vector2);
template Value Value::Holding(Vector3);
template Value Value::Holding(Quaternion);
template Value Value::Holding(Color);
template Value Value::Holding(EnumValue);
template Value Value::Holding(Ref<Object>);

// The lambda does not check the index; it relies on `FormatWith` keeping below the count it is
// given.
std::string FormatValues(std::string_view format, std::span<const Value> arguments) {
    return Text::FormatWith(format, arguments.size(),
                            [&](size_t index, std::string_view pattern) { return arguments[index].ToString(pattern); });
}

} // namespace Zendra
