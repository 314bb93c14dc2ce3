/*
 * Answers questions about types, members and attributes from the engine's type table, and uses the
 * answers to read, copy and compare values. The coroutine walkers at the top produce types and
 * members lazily; most lookups filter one of them and take the first match or return the sequence.
 * Because the walkers go from a type towards its bases, the first match is the one nearest the
 * type within the group searched. CloneField and FieldEquals recurse through the serializable
 * fields and share one depth limit. The program's type list is built once, on first use.
 */
#include "foundation/reflection/reflection_utils.h"

#include "foundation/collections/array_utils.h"

namespace Quarnel::ReflectionUtils {
namespace {

using Kind = Member::Kind;
using Types = LazySequence<const Type*>;
using Members = LazySequence<const Member*>;

// These entries are what GetEventMethodInfo finds as "Invoke" for the listed callback types; for a
// type that is not described it gives null.
const Registration registered[] = {
    DescribeCallback<Callback<>>(),
    DescribeCallback<Callback<bool>>(),
    DescribeCallback<Callback<int>>(),
    DescribeCallback<Callback<float>>(),
    DescribeCallback<Callback<Value>>(),
    DescribeCallback<Callback<std::string>>(),
    // The rest takes entries of the type table, which are no values.
    StaticClass("Quarnel.ReflectionUtils")
        .Method("GetFieldValue", &GetFieldValue)
        .Method("SetFieldValue", &SetFieldValue)
        .Method("CloneField", &CloneField)
        .Method("FieldEquals", &FieldEquals),
};

const Type& Universal() {
    return TypeOf<Value>();
}

// Told by exclusion: a class entry that is neither static nor derived from Object.
// GetChildrenTypes yields nothing for such a type, and GetDefaultValue throws.
bool IsInterface(const Type& type) {
    return type.Kind() == TypeKind::Class && !type.IsStatic() && !type.IsA<Object>();
}

const Type& TypeOfValue(const Value& value) {
    if (value.IsNone())
        ThrowNullReference();
    return *value.GetType();
}

/// The table is complete before anything asks, so this never changes.
const Assembly& Program() {
    // The first caller builds the list, and the language makes concurrent first callers wait.
    // References into it stay valid until the program's static objects are destroyed.
    static const Assembly program = [] {
        Assembly assembly{"Karvo", Type::All()};
        std::set<std::string> seen;
        for (const Type* type : assembly.types) {
            if (seen.insert(type->Namespace()).second)
                assembly.namespaces.push_back(type->Namespace());
        }
        return assembly;
    }();
    return program;
}

// Advances a single pass by one step, so the sequence is evaluated no further than its first
// match.
template <class T>
T FirstOrNull(const LazySequence<T>& sequence) {
    Pass<T> pass = sequence.BeginPass();
    return pass.Advance() ? pass.Current() : nullptr;
}

Pass<const Type*> WalkAppTypes() {
    for (const Type* type : GetAppTypes())
        co_yield type;
}

/// Every class ends on the universal type; an interface has no base at all.
Pass<const Type*> WalkHierarchy(const Type* type, const Type* root) {
    do {
        co_yield type;
        // A class without a base steps to the universal type; for the universal type itself and
        // for an interface the null base ends the loop. With B derived from A, the walk gives B,
        // A, then the universal type.
        type = type->Base() || *type == Universal() || IsInterface(*type) ? type->Base() : &Universal();
    } while (type && type != root);
}

Pass<const Type*> WalkInterfaces(const Type* type) {
    std::vector<const Type*> pending{type};
    std::set<const Type*> seen{type};
    // Walked by index, because the vector grows inside the loop and iterators would not survive
    // that. Bases that are not interfaces are queued as well, since they may lead to some. `seen`
    // starts with the type itself, so it is not yielded, and an interface reached by two paths
    // comes once.
    for (size_t i = 0; i < pending.size(); ++i) {
        std::vector<const Type*> bases = pending[i]->Interfaces();
        bases.push_back(pending[i]->Base());
        for (const Type* base : bases) {
            if (!base || !seen.insert(base).second)
                continue;
            pending.push_back(base);
            if (IsInterface(*base))
                co_yield base;
        }
    }
}

/// The public members of the whole chain, then the others.
Pass<const Member*> WalkMembers(const Type* type, Kind kind) {
    // The chain is walked twice, so a public member of a distant base comes before a private one
    // of the type itself.
    for (const bool isPublic : {true, false}) {
        for (const Type* owner = type; owner; owner = owner->Base()) {
            for (const Member& member : owner->DeclaredMembers()) {
                if (member.kind == kind && member.isPublic == isPublic)
                    co_yield &member;
            }
        }
    }
}

Members Named(Members members, std::string_view name) {
    // The name is copied into the filter, because the sequence may be evaluated after the caller's
    // view has expired.
    return Where(std::move(members), [name = std::string(name)](const Member* member) { return member->name == name; });
}

/// An attribute hides those of its class further up.
void Inherit(std::vector<Ref<Object>>& attributes, const std::vector<Ref<Object>>& inherited) {
    // The classes are gathered before anything is appended, so two inherited attributes of one
    // class both come through unless the class was already present. Only the exact class hides; a
    // derived attribute class does not hide its base.
    const auto hiding = ArrayUtils::ToHashSet(
        ArrayUtils::SelectArray(attributes, [](const Ref<Object>& attribute) { return &attribute->GetType(); }));
    std::ranges::copy_if(inherited, std::back_inserter(attributes),
                         [&](const Ref<Object>& attribute) { return !hiding.contains(&attribute->GetType()); });
}

/// Compared and copied as a whole.
bool IsAtomic(const Value& value) {
    return value.IsNumber() || value.Is<bool>() || value.Is<std::string>() || value.Stored<EnumValue>() ||
           value.Is<Ref<EngineObject>>();
}

void RequireDepth(int deep) {
    // Level 1000 still passes and level 1001 throws.
    if (deep > MaxDepth)
        throw StackOverflowError();
}

} // namespace

std::span<const Assembly> GetAssemblies() {
    return {&Program(), 1};
}

const std::vector<const Type*>& GetAppTypes() {
    return Program().types;
}

const std::vector<std::string>& GetNamespaces(const Assembly& assembly) {
    return assembly.namespaces;
}

Types GetChildrenTypes(const Type& type) {
    // The filter holds a reference to `type`, which must live as long as the sequence is used.
    return Where(Types(&WalkAppTypes), [&type](const Type* candidate) {
        return *candidate != type && !IsInterface(type) && CanConvert(*candidate, type);
    });
}

Types FindTypes(std::string name) {
    return Where(Types(&WalkAppTypes), [name](const Type* type) { return type->ShortName() == name; });
}

const Type* LoadType(std::string_view name, bool throwException) {
    const Type* type = Type::Find(name);
    // For "Ns.Item, Karvo" the last comma splits off the module name, which is trimmed and
    // compared, and "Ns.Item" is looked up. With another module's name this step finds nothing.
    if (const size_t comma = name.rfind(','); !type && comma != std::string_view::npos) {
        if (Text::Trim(name.substr(comma + 1)) == Program().name)
            type = Type::Find(name.substr(0, comma));
    }
    // The short name is compared with the whole text, and the first type in table order wins when
    // several share it.
    if (!type)
        type = FirstOrNull(FindTypes(std::string(name)));
    if (!type && throwException)
        throw ArgumentError("Can't load type for " + std::string(name));
    return type;
}

const Type& LoadTypeOrDefault(std::string_view name) {
    const Type* type = LoadType(name);
    return type ? *type : Universal();
}

std::string SerializeTypeName(const Type& type) {
    // LoadType takes this form apart again at the last comma, so the two must keep the same
    // separator and module name.
    return Format("{0},{1}", type.Name(), Program().name);
}

const Type* DeserializeType(std::string_view typeName) {
    return LoadType(typeName);
}

Types GetTypesHierarchy(const Type& type, const Type* root) {
    return Types(&WalkHierarchy, &type, root);
}

Types GetAllInterfaces(const Type& type) {
    return Types(&WalkInterfaces, &type);
}

bool IsStatic(const Type& type) {
    return type.IsStatic();
}

Value GetDefaultValue(const Type& type) {
    if (IsInterface(type))
        throw NotSupportedError("The interface " + type.Name() + " has no default value.");
    return type.Kind() == TypeKind::Text || type.Kind() == TypeKind::Callback ? Value() : type.Default();
}

bool CanConvert(const Type& type, const Type& to) {
    // The universal type is tested apart, as a class can have no base in the table and still count
    // as derived from it.
    return to == Universal() || type.IsA(to);
}

bool CanConvertToAny(const Type& type, const std::vector<const Type*>& to) {
    return std::ranges::any_of(to, [&](const Type* candidate) { return candidate && CanConvert(type, *candidate); });
}

bool IsZendraArray(const Type& type) {
    return type.ElementType() != nullptr;
}

const Type* GetZendraArrayElementType(const Type& type) {
    return type.ElementType();
}

Members GetPublicMembers(const Type& type, Kind kind) {
    return Where(Members(&WalkMembers, &type, kind), [](const Member* member) { return member->isPublic; });
}

const Member* FindPropertyInfo(const Type& type, std::string_view name) {
    return FirstOrNull(Named(GetPublicMembers(type, Kind::Property), name));
}

const Member* FindFieldInfo(const Type& type, std::string_view fieldName) {
    return FirstOrNull(Named(GetPublicMembers(type, Kind::Field), fieldName));
}

const Member* FindEventInfo(const Type& type, std::string_view name) {
    const Member* field = FindFieldInfo(type, name);
    return field && field->type->Kind() == TypeKind::Callback ? field : nullptr;
}

const Member* FindMethodInfo(const Type& type, std::string_view name) {
    const auto methods = ToVector(Named(GetPublicMembers(type, Kind::Method), name));
    // A base's method with the same parameters is overridden, not overloaded.
    if (std::ranges::any_of(methods, [&](const Member* other) { return other->parameters != methods[0]->parameters; }))
        throw InvalidOperationError(fmt::format("{}.{} is ambiguous.", type.Name(), name));
    return ArrayUtils::FirstOrDefault(methods);
}

const Member* GetInstanceField(const Type& type, std::string_view fieldName) {
    // Goes owner by owner whatever the access, so a private field of the type hides a base's
    // public one of that name. FindFieldInfo would return the public one.
    for (const Type* owner = &type; owner; owner = owner->Base()) {
        for (const Member& member : owner->DeclaredMembers()) {
            if (member.kind == Kind::Field && member.name == fieldName)
                return &member;
        }
    }
    return nullptr;
}

const Member* GetFieldInfo(const Value& obj, std::string_view fieldName) {
    return GetInstanceField(TypeOfValue(obj), fieldName);
}

Value GetFieldValue(const Value& obj, std::string_view name) {
    const Member* field = GetFieldInfo(obj, name);
    // An unknown name gives none, just like a field that holds none; SetFieldValue tells the
    // caller by returning false. An `obj` of none throws in both.
    return field ? field->Get(obj) : Value();
}

bool SetFieldValue(const Value& obj, std::string_view name, const Value& value) {
    const Member* field = GetFieldInfo(obj, name);
    if (field)
        field->Set(obj, value);
    return field != nullptr;
}

Members GetInstanceFields(const Type& type) {
    return Members(&WalkMembers, &type, Kind::Field);
}

Members FindMethods(const Type& type, std::string name) {
    return Named(Members(&WalkMembers, &type, Kind::Method), name);
}

const Member* GetEventMethodInfo(const Member& event) {
    return event.type ? event.type->FindMember("Invoke") : nullptr;
}

std::vector<Ref<Object>> Detail::AttributesOf(const Type& type, bool inherit) {
    std::vector<Ref<Object>> attributes = type.Attributes();
    // Bases are merged from the nearest up, so of several attributes of one class along the chain
    // the nearest level's stay.
    for (const Type* base = type.Base(); inherit && base; base = base->Base())
        Inherit(attributes, base->Attributes());
    return attributes;
}

std::vector<Ref<Object>> Detail::AttributesOf(const Member& member, bool inherit) {
    std::vector<Ref<Object>> attributes = member.attributes;
    // Fields inherit nothing, as they are not overridden. For other kinds the parameters must
    // match too, so an overload in a base adds no attributes.
    if (const Type* base = member.owner->Base(); inherit && base && member.kind != Kind::Field) {
        for (const Member* overridden : Named(Members(&WalkMembers, base, member.kind), member.name)) {
            if (overridden->parameters == member.parameters)
                Inherit(attributes, overridden->attributes);
        }
    }
    return attributes;
}

bool Detail::Fits(const Member& method, const Value& target, const Type* result,
                  const std::vector<const Type*>& arguments) {
    // Null stands for no result, so a method without one fits only a callback without one.
    // Conversion runs with the data: the callback's arguments must convert to the method's
    // parameters, and the method's result to the callback's.
    const auto converts = [](const Type* from, const Type* to) {
        return from && to ? CanConvert(*from, *to) : from == to;
    };
    // A static method is accepted only with a target of none.
    const bool targetFits = method.isStatic ? target.IsNone() : converts(target.GetType(), method.owner);
    return method.kind == Kind::Method && targetFits && converts(method.type, result) &&
           std::ranges::equal(arguments, method.parameters, converts);
}

bool IsZendraSerialized(const Member& field) {
    return field.isStored;
}

Members GetSerializableFields(const Type& type) {
    return Where(GetInstanceFields(type), [](const Member* field) { return IsZendraSerialized(*field); });
}

Value CloneField(const Value& source, int deep) {
    RequireDepth(deep);
    if (source.IsNone() || IsAtomic(source))
        return source;
    if (const auto list = source.AsObject<List>()) {
        // Items are copied one level deeper, while the element type and the array flag carry over
        // unchanged.
        auto items =
            ArrayUtils::SelectArray(list->Items(), [&](const Value& item) { return CloneField(item, deep + 1); });
        return New<List>(list->ElementType(), std::move(items), list->IsArray());
    }
    // Fields that are not serializable keep what Create gave them. An object reached through two
    // fields is copied twice, so the copy does not share it.
    Value copy = source.GetType()->Create();
    for (const Member* field : GetSerializableFields(*source.GetType()))
        field->Set(copy, CloneField(field->Get(source), deep + 1));
    return copy;
}

bool FieldEquals(const Value& first, const Value& second, int deep) {
    RequireDepth(deep);
    // Tested before any recursion, so comparing a value with itself ends here even if it contains
    // a cycle.
    if (first.IsSameAs(second))
        return true;
    if (first.IsNone() || second.IsNone())
        return false;
    if (first == second)
        return true;
    // For an atomic value the comparison above was final; only composites are taken apart below.
    if (IsAtomic(first))
        return false;
    const Type& type = *first.GetType();
    if (type != *second.GetType())
        throw ArgumentError(Format("Different types: {0}/{1}", type.Name(), second.GetType()->Name()));

    const auto equal = [deep](const Value& a, const Value& b) { return FieldEquals(a, b, deep + 1); };
    // The type check above ensures that `second` is a list too. Lists of different lengths are
    // unequal.
    if (const auto list = first.AsObject<List>())
        return std::ranges::equal(list->Items(), second.AsObject<List>()->Items(), equal);
    // Objects that differ only in fields that are not serializable count as equal.
    return std::ranges::all_of(GetSerializableFields(type),
                               [&](const Member* field) { return equal(field->Get(first), field->Get(second)); });
}

} // namespace Quarnel::ReflectionUtils
