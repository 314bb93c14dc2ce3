/*
 * Fills items from JSON records through reflection and answers questions about the commands a
 * record holds. Deserialize keeps the record and passes each stored field to Fill, which converts
 * the value by the field's type or looks up a profile item. Command checks work on raw records
 * instead: they find the entry by name and compare its conditions and increments with the current
 * records of other profile items. RunCommand sends the command and keeps its latest result by
 * name.
 */
#include "net/server/item_data.h"

#include "foundation/reflection/reflection_utils.h"
#include "net/common/json_fields.h"
#include "net/common/redaction.h"
#include "net/server/items.h"
#include "net/server/profile2.h"
#include "net/server/requests.h"

namespace Quarnel::Server {
namespace {

using namespace Karvo::Net;

// Calls itself for list elements. A type that is none of the listed kinds must be an item class: a
// new item is made and filled by its own Deserialize, so a nested item is a separate object and
// not one looked up in the profile.
Value ReadAs(const Type& type, const JsonNode& value) {
    switch (type.Kind()) {
    case TypeKind::Int32: return value.AsInt();
    case TypeKind::Float: return value.AsFloat();
    case TypeKind::Double: return value.AsDouble();
    case TypeKind::Text: return value.AsText();
    case TypeKind::List: {
        std::vector<Value> elements;
        for (const JsonNode& element : value.Elements())
            elements.push_back(ReadAs(*type.ElementType(), element));
        return New<List>(*type.ElementType(), std::move(elements));
    }
    default: {
        const auto item = type.Create().As<Ref<ItemData>>();
        item->Deserialize(value);
        return item;
    }
    }
}

void Fill(const Ref<ItemData>& item, const Member& field, const JsonNode& record) {
    // Fields without a mapping, such as the change callback and the command results, are left as
    // they are when an item is refilled.
    const auto mapping = ReflectionUtils::GetAttribute<ItemDataFieldAttribute>(field);
    if (!mapping)
        return;
    const std::string& key = mapping->key.empty() ? field.name : mapping->key;
    const JsonNode value = FieldOf(record, key);
    // Resolved once per filling, against the profile as it stands at that moment.
    if (mapping.Is<ItemDataReferenceAttribute>())
        field.Set(item, Profile2::Get(value.AsText()));
    else if (field.type->Kind() == TypeKind::List && !value.IsArray())
        Log::Info("Что-то не так с массивом fieldKey = " + key);
    else
        field.Set(item, ReadAs(*field.type, value));
}

/// The number that a condition or an increment points at.
std::optional<int64_t> ReferencedValue(const JsonNode& element) {
    const Ref<ItemData> target = Profile2::Get(TextOf(element, "target"));
    if (!target)
        return std::nullopt;
    // Reads the target's raw record rather than its mapped fields, so a key needs no field in the
    // item class.
    const JsonNode value = FieldOf(target->GetJsonNode(), TextOf(element, "key"));
    return value.IsNull() ? std::nullopt : std::optional<int64_t>(value.AsInt());
}

// The lower bound is included and the upper one is not: min 3 and max 5 accept 3 and 4. A missing
// bound does not limit, but a missing target or value fails the condition even without bounds.
bool MeetsCondition(const JsonNode& condition) {
    const auto value = ReferencedValue(condition);
    const JsonNode min = FieldOf(condition, "min");
    const JsonNode max = FieldOf(condition, "max");
    return value && (min.IsNull() || *value >= min.AsInt()) && (max.IsNull() || *value < max.AsInt());
}

// A change of zero or more passes without a look at the target. With a change of -30, a value of
// 50 leaves 20 and passes, while 20 would leave -10 and fails, as does a missing value.
bool CanPay(const JsonNode& increment) {
    const int32_t change = FieldOf(increment, "value").AsInt();
    if (change >= 0)
        return true;
    const auto value = ReferencedValue(increment);
    return value && *value + change >= 0;
}

// A missing list holds, and so does an empty one, so a command without conditions or increments is
// not blocked by them.
bool HoldsForAll(const JsonNode& elements, bool (*test)(const JsonNode&)) {
    return elements.IsNull() || std::ranges::all_of(elements.Elements(), test);
}

const Registration registered[] = {
    Class<ItemDataValueAttribute>("Quarnel.Server.ItemDataValueAttribute").State("key", &ItemDataValueAttribute::key),
    Class<ItemDataReferenceAttribute>("Quarnel.Server.ItemDataReferenceAttribute")
        .State("key", &ItemDataReferenceAttribute::key),
    Class<ItemDataTypeAttribute>("Quarnel.Server.ItemDataTypeAttribute")
        .State("typeName", &ItemDataTypeAttribute::typeName)
        .State("typeNames", &ItemDataTypeAttribute::typeNames),
};

} // namespace

// Mapped fields are refilled from each record; those under State carry no mapping, so Deserialize
// passes them over.
const Registration ItemData::registered =
    ItemClass<ItemData>("Quarnel.Server.ItemData")
        .Mapped("type", &ItemData::type)
        .Mapped("key", &ItemData::key)
        .State("Changed", &ItemData::Changed)
        .State("_resultCommandsCache", &ItemData::_resultCommandsCache)
        .Property("jsonNode", &ItemData::GetJsonNode)
        .Method("Deserialize", &ItemData::Deserialize)
        .Method("RunChanged", &ItemData::RunChanged)
        .Method("GetCommand", &ItemData::GetCommand)
        .Method("CommandCheckPossibilityUsing", &ItemData::CommandCheckPossibilityUsing)
        .Method("RunCommand", &ItemData::RunCommand)
        .Method("GetCommandCache", &ItemData::GetCommandCache);

void ItemData::Deserialize(const JsonNode& record) {
    if (record.IsNull())
        return;
    _jsonNode = record;
    // Goes by the item's registered type, so subclasses get their own mapped fields filled without
    // overriding this method.
    for (const Member* field : GetType().StoredMembers())
        Fill(this, *field, record);
}

// Makes a new item on each call; one obtained earlier does not follow later changes to this
// record.
Ref<CommandItemData> ItemData::GetCommand(std::string_view name) const {
    const JsonNode entry = FindEntry(name);
    if (entry.IsAbsent())
        return nullptr;
    const auto command = New<CommandItemData>();
    command->Deserialize(entry);
    return command;
}

bool ItemData::CommandCheckPossibilityUsing(std::string_view name) const {
    const JsonNode entry = FindEntry(name);
    return !entry.IsAbsent() && HoldsForAll(FieldOf(entry, "conditions"), &MeetsCondition) &&
           HoldsForAll(FieldOf(entry, "incs"), &CanPay);
}

// The item must stay alive until the reply is in, because the result is stored in it after the
// wait.
Task<JsonNode> ItemData::RunCommand(std::string name, JsonNode data) {
    const Ref<Result> result = co_await New<RequestCommand>(key, name, data)->Send();
    // Replaces the previous result of that name whatever the new one is, false included.
    _resultCommandsCache[name] = result->Node();
    // Redacted for the log alone; the cache and the caller get the full node.
    Log::Info(Format("RunCommand SetCommandCache data = {0} ", Redact(result->Node())));
    co_return result->Node();
}

JsonNode ItemData::GetCommandCache(const std::string& name) const {
    const auto cached = _resultCommandsCache.find(name);
    return cached != _resultCommandsCache.end() ? cached->second : nullptr;
}

} // namespace Quarnel::Server
