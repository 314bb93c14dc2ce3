/*
 * Implements the items of a data tree. An item is a JSON object plus child items for those entries
 * that have been given a type; other entries stay plain JSON. Lookups use the child map first and
 * may turn a JSON entry into an item, and merges recurse through the children. Creations, removals
 * and changes are collected in the batches of the tree's owner, which a flush then works through.
 * Such operations therefore throw for an item without an owner. Children made while a query goes
 * over the JSON are registered at once but attached after the pass.
 */
#include "dataitems/tree/item_data.h"

#include "dataitems/tree/client_data.h"
#include "dataitems/tree/item_data_owner_management.h"
#include "foundation/json/flat_json_ext.h"

namespace Ostwick::DataItemSystem {
namespace {

// Plain pointers to the items that exist, entered by the constructor and taken out by the
// destructor, so the set keeps no item alive. The counter supplies the serial numbers.
struct LiveItems {
    std::unordered_set<ItemData*> all;
    uint64_t made = 0;
};

PerBoot<LiveItems> liveItems;

/// A subscriber usually holds its item, and nothing but the shutdown ends every subscription.
const ShutdownHook releaseItems([] {
    // The copied list holds a reference to each item. Clearing one item can destroy others, whose
    // destructors change the set, so the loop must not run over the set itself.
    for (const Ref<ItemData>& item : ItemList(liveItems->all.begin(), liveItems->all.end()))
        ClearReferences(*item);
});

// An empty parent path adds no separator. Below a root without a key, the child "a" therefore has
// the path "a".
std::string JoinPath(std::string_view parentPath, std::string_view key) {
    return parentPath.empty() ? std::string(key) : fmt::format("{}{}{}", parentPath, ItemData::SEPARATOR_SYMBOL, key);
}

bool IsContainer(const JsonNode& json) {
    return json.IsObject() || json.IsArray();
}

/// Rows of a key and a value, set in content.
class DataItemAsset final : public Asset {
public:
    struct JSONField {
        std::string key;
        std::string value;
    };

    std::vector<JSONField> fields;
};

const Registration registeredAssets[] = {
    Class<DataItemAsset>("Ostwick.DataItemSystem.DataItemAsset")
        .Category("Ostwick/DataItemSystem/DataItemAsset")
        .Field("_fields", &DataItemAsset::fields),
    Class<DataItemAsset::JSONField>("Ostwick.DataItemSystem.DataItemAsset.JSONField")
        .Field("key", &DataItemAsset::JSONField::key)
        .Field("value", &DataItemAsset::JSONField::value),
};

} // namespace

const Registration ItemData::registered =
    Class<ItemData>("Ostwick.DataItemSystem.ItemData")
        .Property(
            "SEPARATOR_SYMBOL", +[] { return std::string(1, SEPARATOR_SYMBOL); })
        .State("guid", &ItemData::guid)
        .State("jsonNode", &ItemData::jsonNode)
        .State("onChange", &ItemData::onChange)
        .State("onRemove", &ItemData::onRemove)
        .State("_itemDatas", &ItemData::_itemDatas)
        .State("_actionsAfterForeach", &ItemData::_actionsAfterForeach)
        .State("_inForeach", &ItemData::_inForeach)
        .State("isChanged", &ItemData::isChanged)
        .State("isRemoved", &ItemData::isRemoved)
        .State("_itemDataOwnerManagement", &ItemData::_itemDataOwnerManagement)
        .State("ownerItemData", &ItemData::_ownerItemData)
        .State("parentItemData", &ItemData::_parentItemData)
        .State("_keyPath", &ItemData::_keyPath)
        .State("_onExecute", &ItemData::_onExecute)
        .Property("key", &ItemData::Key)
        .Property("type", &ItemData::ItemType)
        .Property("keyPath", &ItemData::KeyPath)
        .Property("parentKeyPath", &ItemData::ParentKeyPath)
        .Method("Init", &ItemData::Init)
        .Method("GetKeyPath", &ItemData::GetKeyPath)
        .Method("AppendPathKey", &ItemData::AppendPathKey)
        .Method("GetItemDataByKeyPath", &ItemData::GetItemDataByKeyPath)
        .Method("GetItemDataByKeyPathReturnLastFoundInKeyPath", &ItemData::GetItemDataByKeyPathReturnLastFoundInKeyPath)
        .Method("GetChildItemDataByKey", &ItemData::GetChildItemDataByKey)
        .Method("FindChildItemDataByKeyPath", &ItemData::FindChildItemDataByKeyPath)
        .Method("GetOrCreateItemData", &ItemData::GetOrCreateItemData)
        .Method("CreateItemData", &ItemData::CreateItemData)
        .Method("Deserialize", &ItemData::Deserialize)
        .Method("DeserializeChanges", &ItemData::DeserializeChanges)
        .Method("DeserializeRemoves", &ItemData::DeserializeRemoves)
        .Method("RemoveItemDataByKeyPath", &ItemData::RemoveItemDataByKeyPath)
        .Method("RemoveItemData", &ItemData::RemoveItemData)
        .Method("RemoveChildItemData", &ItemData::RemoveChildItemData)
        .Method("RemoveChildItemDataByKey", &ItemData::RemoveChildItemDataByKey)
        .Method("Clear", &ItemData::Clear)
        .Method("ChangeItemData", &ItemData::ChangeItemData)
        .Method("ParentItemDataChangedFromChild", &ItemData::ParentItemDataChangedFromChild)
        .Method("OnChange", &ItemData::OnChange)
        .Method("OnRemove", &ItemData::OnRemove)
        .Method("ClearMarks", &ItemData::ClearMarks)
        .Method("AnyParentIsChanged", &ItemData::AnyParentIsChanged)
        .Method("SubscribeOnChange", &ItemData::SubscribeOnChange)
        .Method("UnsubscribeOnChange", &ItemData::UnsubscribeOnChange)
        .Method("SubscribeOnRemove", &ItemData::SubscribeOnRemove)
        .Method("UnsubscribeOnRemove", &ItemData::UnsubscribeOnRemove)
        .Method("OnExecute", &ItemData::OnExecute)
        .Method("SubscribeOnCreateItemData", &ItemData::SubscribeOnCreateItemData)
        .Method("UnsubscribeOnCreateItemData", &ItemData::UnsubscribeOnCreateItemData)
        .Method("SubscribeOnCreateItemDataByType", &ItemData::SubscribeOnCreateItemDataByType)
        .Method("UnsubscribeOnCreateItemDataByType", &ItemData::UnsubscribeOnCreateItemDataByType)
        .Method("SubscribeOnCreateItemDataArrayByType", &ItemData::SubscribeOnCreateItemDataArrayByType)
        .Method("UnsubscribeOnCreateItemDataArrayByType", &ItemData::UnsubscribeOnCreateItemDataArrayByType)
        .Method("ActualizeOwnerState", &ItemData::ActualizeOwnerState)
        .Method("GetItemDataChanges", &ItemData::GetItemDataChanges)
        .Method("GetItemDataRemoves", &ItemData::GetItemDataRemoves)
        .Method("GetAlItemDataArray", &ItemData::GetAlItemDataArray)
        .Method("GetAllItemDataArrayWithIntegerFilterInJsonField",
                &ItemData::GetAllItemDataArrayWithIntegerFilterInJsonField)
        .Method("GetItemDataArrayByListKeys", &ItemData::GetItemDataArrayByListKeys)
        .Method("GetItemDataArrayByField", &ItemData::GetItemDataArrayByField)
        .Method("GetItemDataArrayByType", &ItemData::GetItemDataArrayByType)
        .Method("GetChildItemDataByType", &ItemData::GetChildItemDataByType)
        .Method("RunActionsAfterForeach", &ItemData::RunActionsAfterForeach)
        .Method("MakeCommandSendData", &ItemData::MakeCommandSendData)
        .Method("ExecuteCommand", &ItemData::ExecuteCommand)
        .Method("ApplyCommand", &ItemData::ApplyCommand)
        .Method("SendWebRequest", &ItemData::SendWebRequest)
        .Method("SendSocketRequest", &ItemData::SendSocketRequest)
        .Method("SendRunRequest", &ItemData::SendRunRequest);

// A value that is no object gives an absent field instead of an error, so calls can be chained
// through sections that a reply may lack.
JsonNode FieldOf(const JsonNode& json, std::string_view name) {
    return json.IsObject() ? json.Find(name) : JsonNode();
}

// A missing field and an empty text both give an empty string. Code that must tell them apart uses
// FieldOf or Has.
std::string TextOf(const JsonNode& json, std::string_view name) {
    const JsonNode field = FieldOf(json, name);
    return field.IsAbsent() ? std::string() : field.AsText();
}

// Serial numbers start at 1 and rise with each construction, which gives Clear a fixed order for
// its callbacks.
ItemData::ItemData() : _serial(++liveItems->made) {
    liveItems->all.insert(this);
}

ItemData::~ItemData() {
    // An item can outlive the set at shutdown, and then there is nothing left to leave.
    if (liveItems.Exists())
        liveItems->all.erase(this);
}

void ItemData::BecomeOwner() {
    // The root is its own owner. RemoveItemData recognises it by this, and ClientData calls this
    // method in its constructor, before the first flush can ask for the batches.
    _ownerItemData = this;
    _itemDataOwnerManagement = New<ItemDataOwnerManagement>();
}

// The way to the batches for the whole class. It throws for an item that was never put in a tree,
// and callers use that by asking before they change anything.
Ref<ItemDataOwnerManagement> ItemData::OwnerManagement() const {
    const Ref<ItemData> owner = OwnerItemData();
    if (!owner)
        throw InvalidOperationError("The data item belongs to no tree.");
    return owner->_itemDataOwnerManagement;
}

void ItemData::Init(std::string_view key, std::string_view type) {
    jsonNode.Set("key", key);
    jsonNode.Set("type", type);
}

std::string ItemData::Key() const {
    return TextOf(jsonNode, "key");
}

std::string ItemData::ItemType() const {
    return TextOf(jsonNode, "type");
}

const std::string& ItemData::KeyPath() const {
    // The path is worked out on first use and then kept, so an item that has read it once still
    // knows it after its parent is gone. An empty path does not count as kept and is worked out
    // again.
    if (_keyPath.empty())
        _keyPath = GetKeyPath();
    return _keyPath;
}

std::string ItemData::GetKeyPath() const {
    const Ref<ItemData> parent = ParentItemData();
    return parent ? JoinPath(parent->GetKeyPath(), Key()) : Key();
}

std::string ItemData::AppendPathKey(std::string_view key) const {
    return JoinPath(KeyPath(), key);
}

std::pair<Ref<ItemData>, std::optional<std::string>>
ItemData::WalkKeyPath(std::string_view keyPath, bool createIfNotFound, std::string_view type) {
    Ref<ItemData> item = this;
    // Each round takes one key off the front. For the keys a, b, c, where a has no child b, the
    // result is the item a and a rest of b and c. A path followed to its end gives no rest, and an
    // empty path gives this item.
    while (!keyPath.empty()) {
        // For the last key find returns npos, which min turns into the length of the path.
        const size_t end = std::min(keyPath.find(SEPARATOR_SYMBOL), keyPath.size());
        const Ref<ItemData> child = item->GetChildItemDataByKey(keyPath.substr(0, end), createIfNotFound, type);
        if (!child)
            return {item, std::string(keyPath)};
        item = child;
        // The added 1 drops the separator, and min covers the last key, which has none. With "ab",
        // a separator and "cd", the first round removes 3 characters and the second 2. A separator
        // at the very end is ignored.
        keyPath.remove_prefix(std::min(end + 1, keyPath.size()));
    }
    return {item, std::nullopt};
}

Ref<ItemData> ItemData::GetItemDataByKeyPath(std::string_view keyPath, bool createIfNotFound, std::string_view type) {
    const auto [item, rest] = WalkKeyPath(keyPath, createIfNotFound, type);
    return rest ? nullptr : item;
}

Ref<ItemData> ItemData::GetItemDataByKeyPathReturnLastFoundInKeyPath(std::string_view keyPath, bool createIfNotFound,
                                                                     std::string_view type) {
    return WalkKeyPath(keyPath, createIfNotFound, type).first;
}

Ref<ItemData> ItemData::Child(std::string_view key) const {
    const auto found = _itemDatas.find(std::string(key));
    return found == _itemDatas.end() ? nullptr : found->second;
}

Ref<ItemData> ItemData::GetChildItemDataByKey(std::string_view key, bool createIfNotFound, std::string_view type) {
    const Ref<ItemData> found = FindChildItemDataByKeyPath(jsonNode, key, type);
    // A lookup can already make an item from a JSON entry if a type is given. Creation here covers
    // the case without an entry, and it too gives null when the type is empty.
    return found || !createIfNotFound ? found : GetOrCreateItemData(key, {}, type);
}

Ref<ItemData> ItemData::FindChildItemDataByKeyPath(const JsonNode& json, std::string_view key, std::string_view type) {
    // Which entry matches first matters only for making an item, so most lookups need no walk.
    Ref<ItemData> child = Child(key);
    // An existing child counts only while json still has an entry for it, by name here or by its
    // "key" in the loop. Without a child and without a type nothing could be made, so the search
    // ends at once.
    if (child ? json.Has(key) : type.empty())
        return child;
    for (const auto& [name, value] : json.Members()) {
        // An entry answers to its name and to the "key" inside it: {"x": {"key": "sword"}} is
        // found as "x" and as "sword".
        if (name == key || (!FieldOf(value, "key").IsAbsent() && TextOf(value, "key") == key))
            return GetOrCreateItemData(key, value, type);
    }
    return nullptr;
}

Ref<ItemData> ItemData::GetOrCreateItemData(std::string_view key, const JsonNode& entryJson, std::string_view type) {
    Ref<ItemData> child = Child(key);
    // An existing child is returned as it is; entryJson and type matter only for a new one.
    return child || type.empty() ? child : CreateItemData(key, entryJson, type);
}

Ref<ItemData> ItemData::CreateItemData(std::string_view key, const JsonNode& entryJson, std::string_view type) {
    // Asked for before anything is built, so a missing owner throws while the map and the JSON are
    // still untouched.
    const Ref<ItemDataOwnerManagement> batches = OwnerManagement();
    const auto child = New<ItemData>();
    child->_ownerItemData = _ownerItemData;
    child->_parentItemData = this;
    // The key in the parent's map is kept apart from the JSON, because a merge can overwrite the
    // "key" field and a removal must still find the map entry.
    child->_registeredKey = key;
    child->Init(key, type);
    // The child is registered even when its attachment has to wait, so a second entry with the
    // same key in one pass gets this child and not another.
    _itemDatas[child->_registeredKey] = child;

    // Attaching changes this item's JSON, so during a pass over its members the step is put off
    // until the pass ends. The references are captured by value and keep the child and the batches
    // alive until then.
    const auto attach = [this, batches, child, entryJson] {
        jsonNode.Set(child->_registeredKey, child->jsonNode);
        // The content is merged before the child joins the created batch. Deserialize also marks
        // the child and its ancestors as changed, even if entryJson is absent and there is nothing
        // to merge.
        child->Deserialize(entryJson);
        batches->AddCreated(child);
    };
    if (_inForeach)
        _actionsAfterForeach.emplace_back(attach);
    else
        attach();
    return child;
}

void ItemData::Deserialize(const JsonNode& changes) {
    // Asked for first: without an owner nothing may change.
    OwnerManagement();
    DeserializeChanges(changes, true);
    // The marks are set once, after the merge, whether or not a value differs from before.
    // DeserializeChanges by itself does not mark this item for its plain fields.
    ChangeItemData();
}

void ItemData::DeserializeChanges(const JsonNode& changes, bool all) {
    // A plain or absent value changes nothing, even with all set. An empty object with all set,
    // however, removes everything except "key" and "type".
    if (!IsContainer(changes))
        return;
    if (all)
        RemoveAbsentFrom(changes);
    // Array elements have no name and go by their "key" field. An element without one ends up with
    // an empty name, which MergeEntry skips.
    for (const auto& [name, value] : changes.Members())
        MergeEntry(name.empty() ? TextOf(value, "key") : name, value);
}

void ItemData::RemoveAbsentFrom(const JsonNode& changes) {
    // In an array the names sit inside the elements, so they are gathered first and then looked up
    // for each of this item's entries.
    std::unordered_set<std::string> elementKeys;
    if (changes.IsArray()) {
        for (const JsonNode& element : changes.Elements())
            elementKeys.insert(TextOf(element, "key"));
    }
    for (const auto& [name, value] : jsonNode.Members()) {
        // "key" and "type" identify the item and survive a value that leaves them out. With key,
        // type, hp and mp in the JSON, a complete {"hp": 4} removes only mp.
        if (name != "key" && name != "type" && !changes.Has(name) && !elementKeys.contains(name))
            RemoveChildItemData(name);
    }
}

void ItemData::MergeEntry(const std::string& name, const JsonNode& value) {
    if (name.empty())
        return;
    // A name with a separator is a path that starts at this item. The value goes to the item at
    // its end; if none is found or made there, the value is dropped and not stored as a field.
    if (name.find(SEPARATOR_SYMBOL) != std::string::npos) {
        if (const Ref<ItemData> item = GetItemDataByKeyPath(name, true))
            item->Deserialize(value);
        return;
    }
    // A number, a text, an array or null takes the place of a child, so that child is removed in
    // the regular way first and reaches the removed batch.
    if (!value.IsObject()) {
        if (const Ref<ItemData> replaced = Child(name))
            replaced->RemoveItemData();
    } else if (const auto child = GetOrCreateItemData(name, jsonNode.Find(name), TextOf(value, "type"))) {
        // The value counts as the child's complete content, even when the merge one level up was
        // partial. A child with hp 5 and mp 3 that gets {"hp": 4} keeps hp 4 and loses mp.
        child->Deserialize(value);
        return;
    }
    // Plain values arrive here, and so do objects that have neither a type nor a child. Such
    // objects stay JSON and can still become items later, when a lookup brings a type.
    jsonNode.Set(name, value);
}

void ItemData::DeserializeRemoves(const JsonNode& removes) {
    if (!IsContainer(removes))
        return;
    for (const JsonNode& keyPath : removes.Elements())
        RemoveItemDataByKeyPath(keyPath.AsText());
}

Ref<ItemData> ItemData::RemoveItemDataByKeyPath(std::string_view keyPath) {
    // An empty path leads to this item itself, which is returned but not removed. A path without
    // an item is logged and gives null.
    const Ref<ItemData> item = GetItemDataByKeyPath(keyPath);
    if (!item)
        Log::Error(Format("Удаляемого объекта с keyPath = {0} не существует", keyPath));
    else if (item != this)
        item->RemoveItemData();
    return item;
}

void ItemData::RemoveItemData() {
    // The parent's map may hold the last reference, so this one keeps the item alive past the
    // erase below.
    const Ref<ItemData> self = this;
    if (_ownerItemData.Lock() == self)
        throw InvalidOperationError("The root data item cannot be removed.");
    const Ref<ItemDataOwnerManagement> batches = OwnerManagement();
    const Ref<ItemData> parent = ParentItemData();
    // Only the item that the parent holds under this key right now is removed. A second call, or a
    // call on an item that a newer child has replaced, changes nothing.
    if (!parent || parent->Child(_registeredKey) != self)
        return;
    parent->_itemDatas.erase(_registeredKey);
    parent->jsonNode.Remove(_registeredKey);
    batches->AddRemoved(self);
    // The removed item is no longer in the tree, so the marks start at the parent and run up to
    // the root.
    parent->ChangeItemData();
}

void ItemData::RemoveChildItemData(std::string_view key) {
    // An entry without an item is plain JSON. It is taken out without an entry in the batches and
    // without a changed mark.
    if (const Ref<ItemData> child = FindChildItemDataByKeyPath(jsonNode, key))
        child->RemoveItemData();
    else
        jsonNode.Remove(key);
}

void ItemData::Clear() {
    // The callbacks run over a copy, because a subscriber may add or remove children of this item
    // meanwhile.
    ItemList children;
    for (const auto& [key, child] : _itemDatas)
        children.push_back(child);
    // Children are told in the order in which they were made, whatever order the map has. They are
    // told right here and not at the next flush.
    std::ranges::sort(children, {}, [](const Ref<ItemData>& child) { return child->_serial; });
    for (const Ref<ItemData>& child : children)
        child->OnRemove();
    _itemDatas.clear();
    // This also takes "key" and "type", so Key() is empty afterwards. No changed mark is set; a
    // caller who wants one calls ChangeItemData as well.
    jsonNode.Clear();
}

void ItemData::ChangeItemData() {
    const Ref<ItemDataOwnerManagement> batches = OwnerManagement();
    // The marks climb to the root without stopping at an item that is marked already. A change to
    // c below a adds c, a and the root to the batch, in that order.
    for (Ref<ItemData> item = this; item; item = item->ParentItemData()) {
        item->isChanged = true;
        batches->AddChanged(item);
    }
}

void ItemData::OnChange() {
    // The mark is taken off before the callback, so a change made inside the callback marks the
    // item again and is not lost. A second call without a new change does nothing.
    if (std::exchange(isChanged, false))
        onChange(this);
}

bool ItemData::AnyParentIsChanged() const {
    Ref<ItemData> ancestor = ParentItemData();
    // An item without a parent answers for itself. For others their own mark does not count, only
    // those of the ancestors.
    if (!ancestor)
        return isChanged;
    while (ancestor && !ancestor->isChanged)
        ancestor = ancestor->ParentItemData();
    return ancestor.IsAssigned();
}

void ItemData::SubscribeOnCreateItemData(std::string_view keyPath, const ItemCallback& callback) {
    // Subscriptions are kept under the full path from the root, so keyPath is relative to this
    // item. To unsubscribe, the item and the relative path must lead to the same full path.
    OwnerManagement()->SubscribeOnCreateItemData(AppendPathKey(keyPath), callback);
}

void ItemData::UnsubscribeOnCreateItemData(std::string_view keyPath, const ItemCallback& callback) {
    OwnerManagement()->UnsubscribeOnCreateItemData(AppendPathKey(keyPath), callback);
}

void ItemData::SubscribeOnCreateItemDataByType(const std::string& type, const ItemCallback& callback) {
    // Subscriptions by type belong to the whole tree: they are kept by the owner, so it makes no
    // difference which of its items this is called on.
    OwnerManagement()->SubscribeOnCreateItemDataByType(type, callback);
}

void ItemData::UnsubscribeOnCreateItemDataByType(const std::string& type, const ItemCallback& callback) {
    OwnerManagement()->UnsubscribeOnCreateItemDataByType(type, callback);
}

void ItemData::SubscribeOnCreateItemDataArrayByType(const std::string& type, const Callback<>& callback) {
    OwnerManagement()->SubscribeOnCreateItemDataArrayByType(type, callback);
}

void ItemData::UnsubscribeOnCreateItemDataArrayByType(const std::string& type, const Callback<>& callback) {
    OwnerManagement()->UnsubscribeOnCreateItemDataArrayByType(type, callback);
}

void ItemData::ActualizeOwnerState() {
    OwnerManagement()->ActualizeOwnerState();
}

JsonNode ItemData::GetItemDataChanges() const {
    return OwnerManagement()->GetItemDataChanges();
}

JsonNode ItemData::GetItemDataRemoves() const {
    return OwnerManagement()->GetItemDataRemoves();
}

namespace {

/// The "key" of each entry that has one, in order.
std::vector<std::string> EntryKeys(const JsonNode& json) {
    std::vector<std::string> keys;
    for (const JsonNode& entry : json.Elements()) {
        if (const JsonNode key = FieldOf(entry, "key"); !key.IsAbsent())
            keys.push_back(key.AsText());
    }
    return keys;
}

} // namespace

ItemList ItemData::GetAlItemDataArray() {
    ItemList items;
    for (const std::string& key : EntryKeys(jsonNode)) {
        Log::Info("GetAlItemDataArray itemKey = " + key);
        // This query makes no items. An entry with a "key" but without an item, as when it came
        // without a type, puts null in the list.
        items.push_back(Child(key));
    }
    return items;
}

ItemList ItemData::GetAllItemDataArrayWithIntegerFilterInJsonField(std::string_view fieldName,
                                                                   bool descendingOrAscending) {
    std::vector<std::pair<int64_t, Ref<ItemData>>> ranked;
    for (const std::string& key : EntryKeys(jsonNode)) {
        const Ref<ItemData> item = Child(key);
        const JsonNode rank = Json::FlatJSONExt::GetValueByKeyPath(item->jsonNode, fieldName, false);
        // The text is turned into a number once per item, before the sort, so that 10 comes after
        // 9 and not before it as text would.
        ranked.emplace_back(Text::ParseInt64(rank.AsText()), item);
    }
    // Stable, and both comparisons are strict, so equal numbers keep the order of the JSON in
    // either direction. Items a, b, c with 5, 3, 5 give b, a, c rising and a, c, b falling.
    std::ranges::stable_sort(ranked, [=](const auto& a, const auto& b) {
        return descendingOrAscending ? a.first > b.first : a.first < b.first;
    });
    ItemList items;
    for (const auto& [rank, item] : ranked)
        items.push_back(item);
    return items;
}

ItemList ItemData::GetItemDataArrayByListKeys(const std::vector<std::string>& listKeys) {
    // One slot for each listed key, null at first. The result follows the order of the list and
    // not that of the JSON, and a key that is not found leaves its slot null.
    ItemList items(listKeys.size());
    for (const std::string& key : EntryKeys(jsonNode)) {
        // The search stops at the first place of the key, so a repeated key fills one slot: b, a,
        // b gives the item b, the item a and null.
        if (const auto listed = std::ranges::find(listKeys, key); listed != listKeys.end())
            items[listed - listKeys.begin()] = Child(key);
    }
    return items;
}

// Turns the entries that pick accepts into items. For each of them pick returns the key and the
// type to use, and nothing for an entry to skip.
ItemList ItemData::Materialize(
    const std::function<std::optional<std::pair<std::string, std::string>>(const JsonMember&)>& pick) {
    ItemList items;
    // While this is set, CreateItemData queues the attachment of new children, so the JSON keeps
    // its shape during the loop.
    _inForeach = true;
    try {
        for (const JsonMember& entry : jsonNode.Members()) {
            if (const auto picked = pick(entry))
                items.push_back(GetOrCreateItemData(picked->first, entry.value, picked->second));
        }
    } catch (...) {
        // The flag must fall on a failure too, or children made later would wait for a pass that
        // is not running. Attachments already queued stay in the queue for the next run of it.
        _inForeach = false;
        throw;
    }
    // Lowered before the queue runs, so that a child which one of the actions makes on this item
    // is attached directly. Once the queue is done, the items in the list have their content.
    _inForeach = false;
    RunActionsAfterForeach();
    return items;
}

namespace {

std::pair<std::string, std::string> KeyAndTypeOf(const JsonMember& entry) {
    // The "key" field goes before the entry's name: an entry "x" with "key": "sword" becomes the
    // item "sword", and without that field it becomes "x".
    const std::string key = TextOf(entry.value, "key");
    return {key.empty() ? entry.key : key, TextOf(entry.value, "type")};
}

} // namespace

ItemList ItemData::GetItemDataArrayByField(std::string_view fieldKey, const std::optional<std::string>& fieldValue) {
    // Each entry with a type becomes an item before the filter looks at it, so items that the
    // filter drops from the list still exist in the tree afterwards.
    ItemList items = Materialize([](const JsonMember& entry) {
        return TextOf(entry.value, "type").empty() ? std::nullopt : std::optional(KeyAndTypeOf(entry));
    });
    std::erase_if(items, [&](const Ref<ItemData>& item) {
        // Has is needed because TextOf gives an empty text for a missing field too, which would
        // then match an empty fieldValue.
        return !fieldValue || !item->jsonNode.Has(fieldKey) || TextOf(item->jsonNode, fieldKey) != *fieldValue;
    });
    return items;
}

ItemList ItemData::GetItemDataArrayByType(std::string_view type) {
    // An empty type would match entries whose "type" is empty. No item can be made for those, so
    // the list could hold nulls.
    return type.empty() ? ItemList() : GetChildItemDataByType(type);
}

ItemList ItemData::GetChildItemDataByType(std::string_view type) {
    return Materialize([type](const JsonMember& entry) {
        const JsonNode entryType = FieldOf(entry.value, "type");
        // The type "undefined" finds nothing, even if an entry carries exactly that text.
        const bool matches = !entryType.IsAbsent() && type != "undefined" && entryType.AsText() == type;
        return matches ? std::optional(KeyAndTypeOf(entry)) : std::nullopt;
    });
}

void ItemData::RunActionsAfterForeach() {
    // The queue is emptied before the first action runs, so an action that is queued meanwhile
    // goes into the new queue and does not change the one being walked.
    for (const Callback<>& action : std::exchange(_actionsAfterForeach, {}))
        action();
}

JsonNode ItemData::MakeCommandSendData(const JsonNode& commandData) const {
    // Needs a parent, since the command is a child of the item it acts on. The item is named by
    // its key here, while SendRunRequest gives the full path.
    const JsonNode sendData = JsonNode::NewObject({{"item", ParentItemData()->Key()}, {"command", Key()}});
    if (commandData.IsObject()) {
        // The fields are added at the top level, and one named "item" or "command" replaces the
        // value set above. The command "open" below "door" with {"force": 2} gives item "door",
        // command "open" and force 2.
        for (const auto& [name, value] : commandData.Members())
            sendData.Set(name, value);
    }
    return sendData;
}

JsonNode ItemData::ExecuteCommand(const JsonNode& receivedData) {
    Log::Info(Format("Выполняю команду с данными receivedData = {0}", receivedData));
    // Subscribers get the data but cannot pass back a result: the answer is an empty object in
    // each case.
    _onExecute(this, receivedData);
    Log::Info(Format("2 Выполняю команду с данными receivedData = {0}", receivedData));
    return JsonNode::NewObject();
}

JsonNode ItemData::ApplyCommand(const JsonNode& data) {
    const std::string keyPath = TextOf(data, "key");
    const std::string name = TextOf(data, "command");
    // A missing or empty "key" means this item itself, so a command of the root needs only its
    // name.
    const Ref<ItemData> item = GetItemDataByKeyPath(keyPath);
    // The command must be an item already, as the lookup names no type to make one with. A missing
    // item and a missing command end in the same error.
    const Ref<ItemData> command = item ? item->FindChildItemDataByKeyPath(item->jsonNode, name) : nullptr;
    if (!command)
        throw KeyNotFoundError(fmt::format(R"(The data item "{}" has no command "{}".)", keyPath, name));
    return command->ExecuteCommand(FieldOf(data, "data"));
}

void ItemData::SendWebRequest(const JsonNode& sendData, const Callback<JsonNode>& resultCallback) {
    // The call is virtual: on a ClientData owner it lands in the override that signs the request
    // and merges the reply.
    OwnerItemData()->SendWebRequest(sendData, resultCallback);
}

void ItemData::SendSocketRequest(const JsonNode& sendData, const Callback<JsonNode>& resultCallback) {
    OwnerItemData()->SendSocketRequest(sendData, resultCallback);
}

void ItemData::SendRunRequest(const JsonNode& sendData, const Callback<JsonNode>& resultCallback) const {
    // The caller's data stays in a field of its own here, so its names cannot clash with "item" or
    // "command".
    const JsonNode request = JsonNode::NewObject({{"item", ParentKeyPath()}, {"command", Key()}, {"data", sendData}});
    // This goes to the channel directly, so the request carries no token and the reply reaches the
    // callback without being merged. It still waits in the same queue as signed requests on that
    // connection.
    SendOnFlowChannel(OwnerItemData().Cast<ClientData>()->connection, request, resultCallback);
}

} // namespace Ostwick::DataItemSystem
