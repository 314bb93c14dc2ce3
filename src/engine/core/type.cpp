/*
 * Holds the runtime description of types and reaches their members by name. TypeTable creates one
 * Type per native type on first request, bases included, and one per list of an element type;
 * Registration then adds names, members and attributes to the same objects. Lookups walk from a
 * type to its base and then its interfaces, and the Member found reads, writes or calls through a
 * Value target. Types are not freed, so references to them stay valid.
 */
#include "engine/core/type.h"

#include "engine/core/native_types.h"
#include "engine/core/reflection.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>

#include <fmt/format.h>

namespace Zendra {

/// Filled from static constructors, in any order, and never destroyed.
struct TypeTable {
    static TypeTable& Instance() {
        static TypeTable& table = *new TypeTable;
        return table;
    }

    Type& Add() { return *all.emplace_back(new Type); }

    Type& Of(const std::type_info& native) {
        // The mutex is recursive because this method calls itself for the bases, and ListOf calls
        // it with the lock held.
        const std::scoped_lock lock(mutex);
        if (const auto found = byNative.find(&native); found != byNative.end())
            return *found->second;

        Type& type = Add();
        type._native = &native;
        type._name = NativeName(native);
        for (const NativeBase& base : NativeBases(native)) {
            const Type& baseType = Of(*base.type);
            // Only a leading base that comes before all interfaces becomes `_base`; the others,
            // even later leading ones, are kept as interfaces.
            if (base.leads && !type._base && type._interfaces.empty())
                type._base = &baseType;
            else
                type._interfaces.push_back(&baseType);
        }
        return *(byNative[&native] = &type);
    }

    std::recursive_mutex mutex;
    std::vector<Type*> all;
    // By address: the program is one binary, so each type has one type_info.
    std::unordered_map<const std::type_info*, Type*> byNative;
    // Holds registered types only; one known just by its native name is not found here. The order
    // makes All answer by name, and std::less<> lets Find search without building a string.
    std::map<std::string, Type*, std::less<>> byName;
    std::map<std::pair<const Type*, bool>, Type*> lists;
};

const Type& Type::Of(const std::type_info& native) {
    return TypeTable::Instance().Of(native);
}

const Type& Type::Declare(const std::type_info& native, TypeKind kind, Value (*create)()) {
    // Fills in the entry that Of may already have handed out as a base or an element, so earlier
    // references see the new kind.
    Type& type = TypeTable::Instance().Of(native);
    type._kind = kind;
    type._create = create;
    return type;
}

const Type& Type::ListOf(const Type& element, bool isArray) {
    TypeTable& table = TypeTable::Instance();
    const std::scoped_lock lock(table.mutex);
    // A reference into the map, so the assignment below stores the new type. The flag is part of
    // the key: an array and a list of the same element are two types.
    Type*& type = table.lists[{&element, isArray}];
    if (!type) {
        type = &table.Add();
        type->_kind = TypeKind::List;
        type->_base = &table.Of(typeid(List));
        type->_element = &element;
        type->_isArray = isArray;
    }
    return *type;
}

const Type* Type::Find(std::string_view name) {
    const auto& byName = TypeTable::Instance().byName;
    const auto found = byName.find(name);
    return found == byName.end() ? nullptr : found->second;
}

std::vector<const Type*> Type::All() {
    std::vector<const Type*> types;
    for (const auto& [name, type] : TypeTable::Instance().byName)
        types.push_back(type);
    return types;
}

std::string Type::Name() const {
    // A list builds its name on demand, so a name that its element is registered under later still
    // shows. An element X gives X[] or List<X>, and nesting works the same way.
    if (!_element)
        return _name;
    return _isArray ? _element->Name() + "[]" : fmt::format("List<{}>", _element->Name());
}

std::string Type::ShortName() const {
    return std::string(ShortTypeName(Name()));
}

std::string Type::Namespace() const {
    const std::string name = Name();
    // Counts the separator too, which the next line drops: if the short form of "Zendra.Time" is
    // "Time", this is 11 - 4 = 7, and the six characters of "Zendra" remain.
    const size_t length = name.size() - ShortTypeName(name).size();
    return name.substr(0, length == 0 ? 0 : length - 1);
}

bool Type::IsA(const Type& other) const {
    return this == &other || (_base && _base->IsA(other)) ||
           std::ranges::any_of(_interfaces, [&](const Type* type) { return type->IsA(other); });
}

namespace {

template <class Matches>
const Member* FindInherited(const Type& type, const Matches& matches) {
    // The nearest declaration wins: the type's own members, then the whole base chain, then the
    // interfaces in order.
    const auto& members = type.DeclaredMembers();
    if (const auto found = std::ranges::find_if(members, matches); found != members.end())
        return &*found;
    if (const Member* member = type.Base() ? FindInherited(*type.Base(), matches) : nullptr)
        return member;
    for (const Type* implemented : type.Interfaces()) {
        // A field's offset holds only along the first bases.
        if (const Member* member = FindInherited(*implemented, matches); member && !member->access)
            return member;
    }
    return nullptr;
}

} // namespace

const Member* Type::FindMember(std::string_view name) const {
    return FindInherited(*this, [&](const Member& member) { return member.name == name; });
}

const Member* Type::FindMethod(std::string_view name, size_t argumentCount) const {
    // The argument count is part of the match, so a method with the same name but another count
    // does not hide an inherited one.
    return FindInherited(*this, [&](const Member& member) {
        return member.kind == Member::Kind::Method && member.name == name && member.parameters.size() == argumentCount;
    });
}

const std::vector<const Member*>& Type::StoredMembers() const {
    // Built on the first call and then kept, with the base's members first. Members registered
    // after that call do not appear, so registration has to be finished by then.
    if (!_storedMembers) {
        _storedMembers = _base ? _base->StoredMembers() : std::vector<const Member*>();
        for (const Member& member : _members) {
            if (member.isStored)
                _storedMembers->push_back(&member);
        }
    }
    return *_storedMembers;
}

Value Type::Create() const {
    if (!_create)
        throw NotSupportedError(fmt::format("{} cannot be created without arguments.", Name()));
    return _create();
}

Value Type::Default() const {
    switch (_kind) {
    case TypeKind::Any:
    case TypeKind::Class:
    case TypeKind::List: return {};
    // The number is 0 whether or not the enum has a member for it.
    case TypeKind::Enum: return Value::Holding(EnumValue{this, 0});
    default: return Create();
    }
}

Value Member::Resolve(const Value& target) const {
    if (isStatic)
        return {};
    // An empty target is not converted, so it meets the same error as a conversion that yields
    // nothing. Static members return before this and ignore the target.
    Value resolved = target.IsNone() ? target : target.ConvertTo(*owner);
    if (resolved.IsNone())
        throw NullReferenceError(fmt::format("{}.{} needs a target.", owner->Name(), name));
    return resolved;
}

Value Member::Get(const Value& target) const {
    if (kind == Kind::Method)
        throw InvalidOperationError(fmt::format("{}.{} is a method.", owner->Name(), name));
    const Value self = Resolve(target);
    // A field is read at its offset from the address of the converted target; other members go
    // through their getter with no arguments.
    return access ? access->load(static_cast<const std::byte*>(self.Address()) + offset) : call(self, {});
}

void Member::Set(const Value& target, const Value& value) const {
    if (!CanWrite())
        throw InvalidOperationError(fmt::format("{}.{} cannot be written.", owner->Name(), name));
    const Value resolved = Resolve(target);
    // A vector is held in place, so the write must reach the caller's own value.
    const Value& self = target.GetType() == owner ? target : resolved;
    // A range applies to fields and setters alike, and reads the value as an int: 15 with a range
    // of 0 to 10 is written as 10.
    const Value written = range ? std::clamp(value.As<int>(), range->first, range->second) : value;
    if (access)
        access->store(static_cast<std::byte*>(self.Address()) + offset, written);
    else
        setter(self, {&written, 1});
}

Value Member::Invoke(const Value& target, std::span<const Value> arguments) const {
    if (kind != Kind::Method || arguments.size() != parameters.size())
        throw ArgumentError(fmt::format("{}.{} is no method of {} arguments.", owner->Name(), name, arguments.size()));
    return call(Resolve(target), arguments);
}

void ClearReferences(Object& object) {
    // Follows the base chain and leaves out interfaces, because the offsets are added to the
    // address of the Object. That relies on the check in Registration that Object is the root of
    // this chain.
    for (const Type* type = &object.GetType(); type; type = type->Base()) {
        for (const Member& member : type->DeclaredMembers()) {
            if (member.access && member.access->clear)
                member.access->clear(reinterpret_cast<std::byte*>(&object) + member.offset);
        }
    }
}

Registration::Registration(const Type& type, std::string_view name, Value (*create)())
    : _type(const_cast<Type*>(&type)) {
    // Through an interface entry IsA would hold as well, so the root of the base chain is compared
    // to make sure that Object comes first.
    const Type* root = &type;
    while (root->Base())
        root = root->Base();
    if (type.IsA<Object>() && *root != TypeOf<Object>())
        throw InvalidImplementationError(fmt::format("{} must list its Object base first.", type.Name()));

    if (create)
        _type->_create = create;
    // Without a name the type keeps its native one and is not entered for Find, but members can
    // still be added.
    if (name.empty())
        return;
    // The flag catches a second name for the same type, and the failed emplace catches a second
    // type under the same name.
    if (type._isRegistered || !TypeTable::Instance().byName.emplace(name, _type).second)
        throw InvalidImplementationError(fmt::format("{} is registered twice.", name));
    _type->_name = name;
    _type->_isRegistered = true;
}

Registration::Registration(std::string_view staticClassName)
    : Registration(TypeTable::Instance().Add(), staticClassName, nullptr) {}

Member& Registration::Add(std::string_view name, Member::Kind kind, const Type* type) {
    Member& member = _type->_members.emplace_back();
    member.name = name;
    member.kind = kind;
    member.owner = _type;
    member.type = type;
    // A leading underscore in the registered name is what makes a member non-public.
    member.isPublic = !name.starts_with('_');
    return member;
}

void Registration::AddField(std::string_view name, ptrdiff_t offset, const FieldAccess& access, bool isStored) {
    Member& member = Add(name, Member::Kind::Field, &access.type());
    // Keeps the address of the accessor, which must live as long as the type.
    member.access = &access;
    member.offset = offset;
    member.isStored = isStored;
}

Member& Registration::Last() {
    return At(_type->_members, std::ssize(_type->_members) - 1);
}

// The order of calls decides the owner: before the first member an attribute belongs to the type,
// afterwards to the member added last.
void Registration::AddAttribute(Ref<Object> attribute) {
    (_type->_members.empty() ? _type->_attributes : Last().attributes).push_back(std::move(attribute));
}

void Registration::AddEnumMember(std::string_view name, int64_t number) {
    _type->_enumMembers.push_back({std::string(name), number});
}

void Registration::SetTitle(std::string_view title) {
    _type->_title = title;
}

void Registration::SetCategory(std::string_view category) {
    _type->_category = category;
}

void Registration::SetShortForm(std::function<Value(const Value&)> read) {
    _type->_shortForm = std::move(read);
}

} // namespace Zendra
