#pragma once

#include "engine/core/callback.h"
#include "engine/core/color.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Zendra {

/// How a C++ type travels in a `Value`; specialised in value_traits.h. Any other copyable type travels in a `Box`.
template <class T>
struct ValueTraits;

template <class T>
const Type& TypeOf() {
    return ValueTraits<T>::GetType();
}

struct EnumValue {
    const Type* type;
    int64_t number;

    bool operator==(const EnumValue&) const = default;
};

/// What ports and variables carry: none, a scalar, a text, a vector, an enum or a reference.
class Value {
public:
    using Storage = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, Vector2, Vector3,
                                 Quaternion, Color, EnumValue, Ref<Object>>;

    Value() noexcept;
    Value(std::nullptr_t) noexcept : Value() {}
    Value(const char* text);
    template <class T>
        requires(!std::is_same_v<T, Value> && !std::is_array_v<T> && ValueTraits<T>::implicit)
    Value(const T& value) : Value(ValueTraits<T>::Wrap(value)) {}
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(Value other) noexcept;
    ~Value();

    /// Also boxes records and callbacks, which never convert by themselves.
    template <class T>
    static Value Of(const T& value) {
        return ValueTraits<T>::Wrap(value);
    }
    /// An absent reference becomes none.
    template <class Stored>
    static Value Holding(Stored stored);

    bool IsNone() const { return _storage.index() == 0; }
    /// None, or a destroyed object.
    bool IsNull() const;
    bool IsNumber() const;
    /// Null for none.
    const Type* GetType() const;

    /// Holds a T as it is, with no conversion; for `Ref<T>`, an object of that class.
    template <class T>
    bool Is() const {
        return ValueTraits<T>::Holds(*this);
    }
    /// The value as a T by the rules of `ConvertTo`.
    template <class T>
    T As() const {
        return ValueTraits<T>::Unwrap(*this);
    }
    /// The held object if it is a T, else absent; nothing is converted.
    template <class T = Object>
    Ref<T> AsObject() const {
        const auto* object = Stored<Ref<Object>>();
        return object ? object->template As<T>() : nullptr;
    }
    template <class Alternative>
    const Alternative* Stored() const {
        return std::get_if<Alternative>(&_storage);
    }

    /// Numbers convert to each other (rounding; OverflowError) and to enums, lists by element, none to an empty text,
    /// reference or list, and objects by the registered `Conversion`s. Anything else is an InvalidCastError.
    Value ConvertTo(const Type& type) const;

    /// None gives an empty text. `pattern` formats numbers, dates and time spans.
    std::string ToString(std::string_view pattern = {}) const;

    /// Equality: the same type and content; objects decide by `Object::Equals`.
    friend bool operator==(const Value& a, const Value& b);
    /// Identity: the same object, or both none. Two scalars or texts are never identical.
    bool IsSameAs(const Value& other) const;

    /// Where the held object, record or vector begins; null for none.
    void* Address() const;

private:
    Storage _storage;
};

/// An indexed list or an array. Both are shared and know their element type.
class List final : public Object {
public:
    explicit List(const Type& elementType, std::vector<Value> items = {}, bool isArray = false);

    /// A list, or an array, of any values.
    static Ref<List> Of(std::vector<Value> items = {});
    static Ref<List> ArrayOf(std::vector<Value> items = {});

    const Type& ElementType() const { return *_elementType; }
    bool IsArray() const { return _isArray; }
    /// An array whose elements may be anything.
    bool IsObjectArray() const;

    int Count() const { return static_cast<int>(_items.size()); }
    /// Not to be walked across a callback that may change the list.
    const std::vector<Value>& Items() const { return _items; }
    Value Get(int index) const;
    int IndexOf(const Value& item) const;

    /// Items are converted to the element type. An array keeps its length: NotSupportedError.
    void Set(int index, const Value& item);
    void Add(const Value& item);
    void Insert(int index, const Value& item);
    void RemoveAt(int index);
    void Clear();

    const Type& GetType() const override;

private:
    void RequireResizable() const;

    const Type* _elementType;
    std::vector<Value> _items;
    bool _isArray;
};

/// Named values in the order of their first storing; the variables of graphs and scene objects.
class Dictionary final : public Object {
public:
    using Entry = std::pair<std::string, Value>;

    bool Has(std::string_view name) const;
    /// A KeyNotFoundError when there is none.
    Value Get(std::string_view name) const;
    void Set(std::string_view name, Value value);
    const std::vector<Entry>& Entries() const { return _entries; }
    void Clear();

private:
    std::vector<Entry> _entries;
};

class AnyBox : public Object {
public:
    virtual void* Address() = 0;
    virtual Ref<AnyBox> Copy() const = 0;
    virtual std::string Format(std::string_view pattern) const = 0;

    std::string ToString() const final { return Format({}); }
};

/// Carries a record, a callback or any other C++ value by reference.
template <class T>
class Box final : public AnyBox {
public:
    explicit Box(T content) : value(std::move(content)) {}

    const Type& GetType() const override { return TypeOf<T>(); }
    void* Address() override { return &value; }
    Ref<AnyBox> Copy() const override { return New<Box>(value); }

    std::string Format([[maybe_unused]] std::string_view pattern) const override {
        if constexpr (requires { value.ToString(pattern); })
            return value.ToString(pattern);
        else if constexpr (requires { value.ToString(); })
            return value.ToString();
        else
            return Object::ToString(); // NOLINT(bugprone-parent-virtual-call): ours would call this again
    }

    bool Equals(const Object& other) const override {
        // Standard containers and tuples claim an equality that their elements may lack.
        constexpr bool container = requires { value.begin(); } || requires { std::tuple_size<T>::value; };
        if constexpr (!container && std::equality_comparable<T>)
            return typeid(other) == typeid(Box) && static_cast<const Box&>(other).value == value;
        else
            return this == &other;
    }

    T value;
};

/// Teaches `Value::ConvertTo` a conversion of a higher layer. The function answers nothing when it does not apply.
struct Conversion {
    explicit Conversion(std::optional<Value> (*function)(const Value& from, const Type& to));
};

/// "{0}" formatting, with alignments and patterns such as "{1,6:F2}".
std::string FormatValues(std::string_view format, std::span<const Value> arguments);

template <class... Args>
std::string Format(std::string_view format, const Args&... arguments) {
    const std::initializer_list<Value> values{Value::Of(arguments)...};
    return FormatValues(format, values);
}

} // namespace Zendra
