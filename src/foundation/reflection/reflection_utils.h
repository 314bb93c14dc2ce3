#pragma once

#include "foundation/collections/lazy_sequence.h"

/// Questions to the engine's type table. A pointer result is null when there is none. The universal type, on which
/// every chain of bases ends, is that of `Value`; an event is a field that holds a callback.
namespace Quarnel::ReflectionUtils {

/// A code module. The program is a single one, which holds every registered type.
struct Assembly {
    std::string name;
    std::vector<const Type*> types;
    /// In order of first appearance.
    std::vector<std::string> namespaces;
};

std::span<const Assembly> GetAssemblies();
const std::vector<const Type*>& GetAppTypes();
const std::vector<std::string>& GetNamespaces(const Assembly& assembly);
/// The classes that derive from `type`, however far down.
LazySequence<const Type*> GetChildrenTypes(const Type& type);
/// By short name.
LazySequence<const Type*> FindTypes(std::string name);
/// By full name, which may be followed by a comma and the module's name; else by short name.
const Type* LoadType(std::string_view name, bool throwException = false);
/// The universal type when there is none.
const Type& LoadTypeOrDefault(std::string_view name);
std::string SerializeTypeName(const Type& type);
const Type* DeserializeType(std::string_view typeName);

/// The type itself in any case, then its bases up to but without `root`.
LazySequence<const Type*> GetTypesHierarchy(const Type& type, const Type* root = nullptr);
LazySequence<const Type*> GetAllInterfaces(const Type& type);
bool IsStatic(const Type& type);
/// None for what is held by reference, texts included; a NotSupportedError for an interface.
Value GetDefaultValue(const Type& type);
/// Whether a `to` can hold a `type` as it is.
bool CanConvert(const Type& type, const Type& to);
bool CanConvertToAny(const Type& type, const std::vector<const Type*>& to);
/// An array or a list.
bool IsZendraArray(const Type& type);
const Type* GetZendraArrayElementType(const Type& type);

// Members are searched from the type through its bases.
LazySequence<const Member*> GetPublicMembers(const Type& type, Member::Kind kind);
const Member* FindPropertyInfo(const Type& type, std::string_view name);
const Member* FindFieldInfo(const Type& type, std::string_view fieldName);
const Member* FindEventInfo(const Type& type, std::string_view name);
/// Public overloads of that name are an InvalidOperationError.
const Member* FindMethodInfo(const Type& type, std::string_view name);
/// Public or not.
const Member* GetInstanceField(const Type& type, std::string_view fieldName);
const Member* GetFieldInfo(const Value& obj, std::string_view fieldName);
Value GetFieldValue(const Value& obj, std::string_view name);
bool SetFieldValue(const Value& obj, std::string_view name, const Value& value);
/// The public ones first.
LazySequence<const Member*> GetInstanceFields(const Type& type);
LazySequence<const Member*> FindMethods(const Type& type, std::string name);

/// Gives a callback type its "Invoke" in the type table. Those without arguments or with one scalar have it already.
template <std::derived_from<AnyDelegate> T>
Registration DescribeCallback() {
    return Class<T>().Method("Invoke", &T::operator());
}
/// The signature that subscribers must have; null unless the event's callback type was described.
const Member* GetEventMethodInfo(const Member& event);

namespace Detail {

std::vector<Ref<Object>> AttributesOf(const Type& type, bool inherit);
/// A member inherits from those of its name in the bases.
std::vector<Ref<Object>> AttributesOf(const Member& member, bool inherit);

/// `result` is null for a callback without one.
bool Fits(const Member& method, const Value& target, const Type* result, const std::vector<const Type*>& arguments);

template <class Result, class... Args>
void Bind(Delegate<Result(Args...)>& delegate, const Member& method, const Value& target) {
    const Type* resultType = nullptr;
    if constexpr (!std::is_void_v<Result>)
        resultType = &TypeOf<Result>();
    if (!Fits(method, target, resultType, {&TypeOf<Args>()...}))
        return;
    delegate = [&method, target](const Args&... arguments) {
        [[maybe_unused]] const Value result = method.Invoke(target, std::vector<Value>{Value::Of(arguments)...});
        if constexpr (!std::is_void_v<Result>)
            return result.As<Result>();
    };
}

} // namespace Detail

template <class T>
concept Attributed = OneOf<T, Type, Member>;

template <class T>
std::vector<Ref<T>> GetAttributes(const Attributed auto& member, bool inherit) {
    std::vector<Ref<T>> found;
    for (const Ref<Object>& attribute : Detail::AttributesOf(member, inherit)) {
        if (attribute.Is<T>())
            found.push_back(attribute.As<T>());
    }
    return found;
}

template <class T>
bool IsAttributeDefined(const Attributed auto& member) {
    return !GetAttributes<T>(member, true).empty();
}

/// Its own, else an inherited one. Several are an InvalidOperationError.
template <class T>
Ref<T> GetAttribute(const Attributed auto& member) {
    const std::vector<Ref<T>> found = GetAttributes<T>(member, true);
    if (found.size() > 1)
        throw InvalidOperationError("Several attributes are a " + TypeOf<Ref<T>>().Name() + ".");
    return found.empty() ? nullptr : found.front();
}

template <class TAttribute, class TValue>
TValue GetAttributeValue(const Attributed auto& member, const auto& getValue, TValue defaultValue) {
    const Ref<TAttribute> attribute = GetAttribute<TAttribute>(member);
    return attribute ? TValue(std::invoke(getValue, attribute)) : defaultValue;
}

/// Whether content sets it.
bool IsZendraSerialized(const Member& field);
LazySequence<const Member*> GetSerializableFields(const Type& type);

/// `deep` counts the levels; beyond this one it is a StackOverflowError, which is also how a cycle ends.
inline constexpr int MaxDepth = 1000;
/// Copies lists and the serializable fields of records and plain objects. Engine objects stay shared.
Value CloneField(const Value& source, int deep);
/// Composites of different types are an ArgumentError.
bool FieldEquals(const Value& first, const Value& second, int deep);

template <class T>
T CloneSerializable(const T& source) {
    return CloneField(Value::Of(source), 0).template As<T>();
}

template <class T>
bool IsSerializableEquals(const T& first, const T& second) {
    return FieldEquals(Value::Of(first), Value::Of(second), 0);
}

/// `target` is none for a static method. One that does not fit T gives an empty callback, or an ArgumentError.
template <std::derived_from<AnyDelegate> T>
T CreateDelegate(const Member& method, const Value& target, bool throwOnBindFailure) {
    T delegate;
    Detail::Bind(delegate, method, target);
    if (!delegate && throwOnBindFailure)
        throw ArgumentError("The method " + method.name + " does not fit the callback.");
    return delegate;
}

} // namespace Quarnel::ReflectionUtils
