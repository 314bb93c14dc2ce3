/*
 * Keeps the profile and the rewards as JSON and hands out shared ItemData objects by key. Profile
 * records become items when Get first asks for them, rewards as soon as they arrive.
 * ItemDataChanges merges records into the profile and refreshes cached items, while
 * RewardsItemDataChanges replaces the reward list and drops the items that left it; both run the
 * change callbacks. Everything sits in one per-boot State, which Initialize empties before the
 * splash screen.
 */
#include "net/server/profile2.h"

#include "foundation/reflection/reflection_utils.h"
#include "net/common/json_fields.h"
#include "net/common/redaction.h"
#include "net/common/subscriber_table.h"
#include "net/server/items.h"

#include <set>

namespace Quarnel::Server::Profile2 {
namespace {

using namespace Karvo::Net;
using TypeRegistry = std::map<std::string, const Type*>;

constexpr int LogIndent = 4;

struct State {
    JsonNode profile;
    JsonNode rewards;
    /// Profile items and rewards alike; where both have one key, the later object stands.
    std::map<std::string, Ref<ItemData>> itemsByKey;
    SubscriberTable<Ref<ItemData>> onAdded;
    SubscriberTable<Ref<ItemData>> onChange;
    // Empty until the first item is made; the reflection scan then runs once and its result is
    // kept until Initialize.
    std::optional<TypeRegistry> typesByItemDataType;
};

PerBoot<State> state;

std::string KeyOf(const JsonNode& record) {
    return TextOf(record, "key");
}

std::string TypeNameOf(const JsonNode& record) {
    return TextOf(record, "type");
}

// Absent counts as empty, so the profile and the rewards can be walked before their first merge.
std::vector<JsonNode> ElementsOf(const JsonNode& container) {
    return container.IsAbsent() ? std::vector<JsonNode>() : container.Elements();
}

std::set<std::string> KeysOf(const JsonNode& records) {
    std::set<std::string> keys;
    for (const JsonNode& record : ElementsOf(records))
        keys.insert(KeyOf(record));
    return keys;
}

/// The elements that can be records at all.
std::vector<JsonNode> SoundRecords(const JsonNode& changes) {
    std::vector<JsonNode> records = changes.Elements();
    // erase_if returns how many it removed, so three bad elements in one batch give a single error
    // line. The rest keep their order.
    if (std::erase_if(records, [](const JsonNode& record) { return !record.IsObject(); }) > 0)
        Log::Error("A profile record is not a JSON object.");
    return records;
}

Ref<ItemData> Cached(const std::string& key) {
    // Uses find because operator[] would leave a null item under a missing key, and the shutdown
    // hook dereferences every entry.
    const auto found = state->itemsByKey.find(key);
    return found != state->itemsByKey.end() ? found->second : nullptr;
}

TypeRegistry BuildRegistry() {
    TypeRegistry registry;
    for (const Type* type : Type::All()) {
        const auto claim = ReflectionUtils::GetAttribute<ItemDataTypeAttribute>(*type);
        if (!claim)
            continue;
        // A nonempty typeName wins and typeNames is then not looked at.
        for (const std::string& name : claim->typeName.empty() ? claim->typeNames : std::vector{claim->typeName}) {
            // try_emplace keeps the first entry and reports false, so a repeated name throws
            // whether it comes from two classes or twice from one. The caller's optional then
            // stays empty, and the next item tries the scan again.
            if (!registry.try_emplace(name, type).second)
                throw InvalidOperationError(fmt::format("Two item classes stand for the record type \"{}\".", name));
        }
    }
    return registry;
}

/// An item of the record's class, not yet filled.
Ref<ItemData> NewItemFor(const JsonNode& record) {
    auto& registry = state->typesByItemDataType;
    if (!registry)
        registry = BuildRegistry();
    const std::string name = TypeNameOf(record);
    // A record without a type is looked up as RecordType. A type that no class claims still yields
    // a plain ItemData, so unknown records remain usable.
    const auto found = registry->find(name.empty() ? ItemDataValueChanger::RecordType : name);
    return found != registry->end() ? found->second->Create().As<Ref<ItemData>>() : New<ItemData>();
} // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks): the analyzer loses count of the Ref

const StartupHook startup(StartupPhase::BeforeSplashScreen, &Initialize);
// Subscribers usually hold the item that they listen to.
const ShutdownHook shutdown([] {
    for (const auto& [key, item] : state->itemsByKey)
        ClearReferences(*item);
});

const auto registered = StaticClass("Quarnel.Server.Profile2")
                            .Method("Initialize", &Initialize)
                            .Property("jsonNode", &GetJsonNode)
                            .Property("rewardsJsonArray", &RewardsJsonArray)
                            .Method("ItemDataChanges", &ItemDataChanges)
                            .Method("RewardsItemDataChanges", &RewardsItemDataChanges)
                            .Method("Exists", &Exists)
                            .Method("Get", &Get<ItemData>)
                            .Method("GetByTypeAllItems", &GetByTypeAllItems<ItemData>)
                            .Method("ConvertToItemData", &ConvertToItemData)
                            .Method("ConvertToItemDataArray", &ConvertToItemDataArray)
                            .Method("SubscribeOnAddedItemData", &SubscribeOnAddedItemData)
                            .Method("UnsubscribeOnAddedItemData", &UnsubscribeOnAddedItemData)
                            .Method("RunOnAddedItemData", &RunOnAddedItemData)
                            .Method("GetOrWaitOnAddItemData", &GetOrWaitOnAddItemData)
                            .Method("SubscribeOnChangeItemData", &SubscribeOnChangeItemData)
                            .Method("UnsubscribeOnChangeItemData", &UnsubscribeOnChangeItemData)
                            .Method("RunOnChangeItemData", &RunOnChangeItemData);

} // namespace

// Drops the JSON, the cached items, the type registry and both subscriber tables, so callbacks
// subscribed earlier are gone afterwards.
void Initialize() {
    *state = {};
}

JsonNode GetJsonNode() {
    return state->profile;
}

JsonNode RewardsJsonArray() {
    return state->rewards;
}

void ItemDataChanges(const JsonNode& changes) {
    if (state->profile.IsAbsent())
        state->profile = JsonNode::NewObject();
    const std::vector<JsonNode> records = SoundRecords(changes);
    // Records not named in `changes` keep their old value. All new ones go in before any item is
    // refreshed, because an item may look up another record of the same batch while it
    // deserializes.
    for (const JsonNode& record : records)
        state->profile.Set(KeyOf(record), record);

    // Callbacks wait until the whole batch is refreshed, so that none sees one item updated and
    // the next still old.
    std::vector<std::pair<std::string, Ref<ItemData>>> changed;
    for (const JsonNode& record : records) {
        const Ref<ItemData> item = Cached(KeyOf(record));
        if (item) {
            item->Deserialize(record);
            Log::Info(Format("from jsonNodeChanges changed item, Key = {0}, data = {1}, item.jsonNode = {2}",
                             KeyOf(record), Redact(record, LogIndent), Redact(item->GetJsonNode())));
        }
        changed.emplace_back(TypeNameOf(record), item);
    }

    for (const auto& [type, item] : changed) {
        // Subscribers by type come first, then the item's own listeners. With two records of one
        // type, one requested before and one not, the type's subscribers run twice, the second
        // kind of call carrying null.
        RunOnChangeItemData(type, item);
        if (item)
            item->RunChanged();
    }
}

// With old keys a, b and new keys b, c: a leaves the cache, b is refreshed in place and raises a
// change, c gets a new item and raises an addition.
void RewardsItemDataChanges(const JsonNode& changes, bool /*isFirst*/) {
    Log::Info(Format("RewardsItemDataChanges = {0}, items.len = {1}", changes, changes.Count()));
    // Must be read before state->rewards is replaced: the cache mixes profile items and rewards,
    // and only the old list tells which keys were rewards.
    const std::set<std::string> oldKeys = KeysOf(state->rewards);
    const std::set<std::string> newKeys = KeysOf(changes);
    for (const std::string& key : oldKeys) {
        if (!newKeys.contains(key))
            state->itemsByKey.erase(key);
    }
    state->rewards = changes;

    for (const JsonNode& record : SoundRecords(changes)) {
        Log::Info(Format("Profile2 RewardsItemDataChanges in jsonNode, item = {0}", record));
        const std::string key = KeyOf(record);
        // The cache is asked only for keys that were rewards before. A profile item cached under
        // the same key is therefore replaced, not refilled. `oldKeys` does not grow in the loop,
        // so a new key that occurs twice makes two rewards, and the later one stays cached.
        if (const Ref<ItemData> known = oldKeys.contains(key) ? Cached(key) : nullptr) {
            known->Deserialize(record);
            RunOnChangeItemData(TypeNameOf(record), known);
        } else {
            const auto reward = New<RewardItemData>();
            reward->Deserialize(record);
            state->itemsByKey[key] = reward;
            RunOnAddedItemData(TypeNameOf(record), reward);
        }
    }
}

// Looks at the profile alone; a key found only among the rewards gives false.
bool Exists(std::string_view key) {
    return !state->profile.IsAbsent() && state->profile.Has(key);
}

Ref<ItemData> Get(const std::string& key) {
    if (state->profile.IsAbsent())
        return nullptr;
    // The cache comes before Exists because this is the way to a reward, whose key the profile may
    // lack.
    if (Ref<ItemData> item = Cached(key))
        return item;
    if (!Exists(key)) {
        // The exception is logged, not thrown, so callers have to handle null.
        Log::Exception(std::make_exception_ptr(
            KeyNotFoundError(Format("Попытка получить несуществующий ItemData по ключу = {0}", key))));
        return nullptr;
    }

    const JsonNode record = state->profile[key];
    const Ref<ItemData> item = NewItemFor(record);
    // Cached before it is filled: records may refer to each other.
    state->itemsByKey[key] = item;
    item->Deserialize(record);
    // Announced under the key, where rewards are announced under their type. Later requests return
    // from the cache above, so this runs once for each item cached here.
    RunOnAddedItemData(key, item);
    return item;
}

// Goes through Get, so it can create items and raise their added callbacks. A key that has this
// type in both lists puts the same object in the result twice.
std::vector<Ref<ItemData>> GetByTypeAllItems(std::string_view type) {
    std::vector<Ref<ItemData>> found;
    for (const JsonNode& records : {state->profile, state->rewards}) {
        for (const JsonNode& record : ElementsOf(records)) {
            if (const Ref<ItemData> item = TypeNameOf(record) == type ? Get(KeyOf(record)) : nullptr)
                found.push_back(item);
        }
    }
    return found;
}

// Bypasses the cache and the callbacks: two calls with one record give two separate objects, and
// later merges do not refresh them.
Ref<ItemData> ConvertToItemData(const JsonNode& record) {
    if (record.IsNull())
        return nullptr;
    const Ref<ItemData> item = NewItemFor(record);
    item->Deserialize(record);
    return item;
}

std::vector<Ref<ItemData>> ConvertToItemDataArray(const JsonNode& records) {
    std::vector<Ref<ItemData>> items;
    // A null record adds a null entry, so positions in the result match those in the input.
    for (const JsonNode& record : records.Elements())
        items.push_back(ConvertToItemData(record));
    return items;
}

void SubscribeOnAddedItemData(const std::string& text, const ItemCallback& callback) {
    state->onAdded.Add(text, callback);
}

void UnsubscribeOnAddedItemData(const std::string& text, const ItemCallback& callback) {
    state->onAdded.Remove(text, callback);
}

void RunOnAddedItemData(const std::string& text, const Ref<ItemData>& item) {
    state->onAdded[text](item);
}

// When it has to wait, the callback comes with a later Get that creates the item, not with the
// merge that brings the record. The subscription is not removed after it fires; that is left to
// the caller.
void GetOrWaitOnAddItemData(const std::string& text, const ItemCallback& callback) {
    if (const Ref<ItemData> item = Get(text))
        callback(item);
    else
        SubscribeOnAddedItemData(text, callback);
}

void SubscribeOnChangeItemData(const std::string& type, const ItemCallback& callback) {
    state->onChange.Add(type, callback);
}

void UnsubscribeOnChangeItemData(const std::string& type, const ItemCallback& callback) {
    state->onChange.Remove(type, callback);
}

void RunOnChangeItemData(const std::string& type, const Ref<ItemData>& item) {
    state->onChange[type](item);
}

} // namespace Quarnel::Server::Profile2
