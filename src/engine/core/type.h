#pragma once

#include "engine/core/value.h"

#include <deque>
#include <functional>
#include <span>
#include <typeinfo>

namespace Zendra {

enum class TypeKind {
    Any,
    Bool,
    Int32,
    Int64,
    Float,
    Double,
    Text,
    Vector2,
    Vector3,
    Quaternion,
    Color,
    Enum,
    List,
    /// Held by `Ref`: an `Object` or an interface.
    Class,
    /// Held by value, and in a `Box` when it travels.
    Record,
    Callback,
};

/// Reads and writes one C++ type at an address. There is one for each field type, not for each field.
struct FieldAccess {
    const Type& (*type)();
    Value (*load)(const void* field);
    void (*store)(void* field, const Value& value);
    /// Null when the type can hold no reference.
    void (*clear)(void* field);
};

/// A field, property or method in the type table.
class Member {
public:
    enum class Kind { Field, Property, Method };
    using Thunk = std::function<Value(const Value& target, std::span<const Value> arguments)>;

    /// `target` is converted to the member's class first; a static member ignores it.
    Value Get(const Value& target) const;
    void Set(const Value& target, const Value& value) const;
    Value Invoke(const Value& target, std::span<const Value> arguments) const;
    bool CanWrite() const { return kind == Kind::Field || setter; }

    std::string name;
    Kind kind = Kind::Field;
    const Type* owner = nullptr;
    /// Of a method: its result, null when it has none.
    const Type* type = nullptr;
    std::vector<const Type*> parameters;
    /// Set by content and copied by cloning.
    bool isStored = false;
    bool isPublic = true;
    bool isStatic = false;
    std::string label;
    std::vector<Ref<Object>> attributes;
    /// A whole number written through the table is clamped to these.
    std::optional<std::pair<int, int>> range;

    const FieldAccess* access = nullptr;
    ptrdiff_t offset = 0;
    /// The getter, or the method.
    Thunk call;
    Thunk setter;

private:
    Value Resolve(const Value& target) const;
};

/// An entry of the type table. A type that never registered has one too, with its C++ name and no members.
class Type {
public:
    struct EnumMember {
        std::string name;
        int64_t number;
    };

    static const Type& Of(const std::type_info& native);
    static const Type& ListOf(const Type& element, bool isArray = false);
    /// By registered full name; null when there is none.
    static const Type* Find(std::string_view name);
    /// The registered types, ordered by name.
    static std::vector<const Type*> All();

    Type(const Type&) = delete;
    Type& operator=(const Type&) = delete;

    std::string Name() const;
    std::string ShortName() const;
    std::string Namespace() const;
    TypeKind Kind() const { return _kind; }
    bool IsRegistered() const { return _isRegistered; }
    /// A namespace of static members.
    bool IsStatic() const { return !_native && _kind == TypeKind::Class; }
    const std::string& Title() const { return _title; }
    const std::string& Category() const { return _category; }
    const std::vector<Ref<Object>>& Attributes() const { return _attributes; }

    /// The first base class; null for `Object` and for interfaces and records without one.
    const Type* Base() const { return _base; }
    /// The other direct bases.
    const std::vector<const Type*>& Interfaces() const { return _interfaces; }
    /// This type is `other`, derives from it or implements it.
    bool IsA(const Type& other) const;
    template <class T>
    bool IsA() const {
        return IsA(TypeOf<T>());
    }

    /// Of a list or an array; else null.
    const Type* ElementType() const { return _element; }
    bool IsArray() const { return _isArray; }
    const std::vector<EnumMember>& EnumMembers() const { return _enumMembers; }

    const std::deque<Member>& DeclaredMembers() const { return _members; }
    /// Own or inherited, the most derived first; null when there is none.
    const Member* FindMember(std::string_view name) const;
    const Member* FindMethod(std::string_view name, size_t argumentCount) const;
    /// What content sets and cloning copies, those of the bases first.
    const std::vector<const Member*>& StoredMembers() const;

    bool CanCreate() const { return _create; }
    /// A new default instance; a NotSupportedError when the type has no constructor without arguments.
    Value Create() const;
    /// Zero, an empty text or a default record; none for references.
    Value Default() const;
    /// Reads the short form that content may give in place of the fields; empty when there is none.
    const std::function<Value(const Value&)>& ShortForm() const { return _shortForm; }

    friend bool operator==(const Type& a, const Type& b) { return &a == &b; }

    /// For `ValueTraits`: fixes what kind of type `native` is.
    static const Type& Declare(const std::type_info& native, TypeKind kind, Value (*create)() = nullptr);

private:
    friend class Registration;
    friend struct TypeTable;

    Type() = default;

    std::string _name;
    const std::type_info* _native = nullptr;
    TypeKind _kind = TypeKind::Class;
    bool _isRegistered = false;
    bool _isArray = false;
    const Type* _base = nullptr;
    const Type* _element = nullptr;
    std::vector<const Type*> _interfaces;
    std::deque<Member> _members;
    mutable std::optional<std::vector<const Member*>> _storedMembers;
    std::vector<EnumMember> _enumMembers;
    std::vector<Ref<Object>> _attributes;
    std::string _title;
    std::string _category;
    Value (*_create)() = nullptr;
    std::function<Value(const Value&)> _shortForm;
};

/// Empties every registered field of `object` that can hold a reference, which breaks the cycles through it.
void ClearReferences(Object& object);

/// For a class that must know when its stored members are read (by cloning) or written (by loading or cloning).
/// A failure of `OnAfterDeserialize` while loading is an error of the content.
class ISerializationListener {
public:
    virtual ~ISerializationListener() = default;
    virtual void OnBeforeSerialize() {}
    virtual void OnAfterSerialize() {}
    virtual void OnBeforeDeserialize() {}
    virtual void OnAfterDeserialize() {}
};

} // namespace Zendra
