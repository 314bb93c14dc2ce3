/*
 * Gathers the created, changed and removed items of one tree and hands them to subscribers in
 * flushes. Items collect in pending lists, one for each batch, and a flush moves these into the
 * lists with a trailing underscore before it runs callbacks. The Calculate methods turn those
 * moved lists into JSON, so they describe the latest flush and nothing queued since. Creation
 * subscribers are kept here by path and by type, whereas change and removal notices go through the
 * item itself.
 */
#include "dataitems/tree/item_data_owner_management.h"

namespace Ostwick::DataItemSystem {
namespace {

// Looks the key up with `find`, so announcing a path or type that nobody subscribed to adds no
// entry to the map.
template <class Subscribers, class... Args>
void Notify(const Subscribers& subscribers, const std::string& key, const Args&... arguments) {
    if (const auto found = subscribers.find(key); found != subscribers.end())
        found->second(arguments...);
}

// Takes out the callback but leaves the key's entry in place. A key that was never subscribed is
// ignored.
template <class Subscribers>
void Unsubscribe(Subscribers& subscribers, const std::string& key, const typename Subscribers::mapped_type& callback) {
    if (const auto found = subscribers.find(key); found != subscribers.end())
        found->second -= callback;
}

} // namespace

using Self = ItemDataOwnerManagement;

// `Pending`, `Queue` and `DeliverCreations` are not registered.
const Registration Self::registered =
    Class<Self>("Ostwick.DataItemSystem.ItemDataOwnerManagement")
        .State("creates", &Self::creates)
        .State("changes", &Self::changes)
        .State("parentChangesFromChild", &Self::parentChangesFromChild)
        .State("removes", &Self::removes)
        .State("creates_", &Self::creates_)
        .State("changes_", &Self::changes_)
        .State("parentChangesFromChild_", &Self::parentChangesFromChild_)
        .State("removes_", &Self::removes_)
        .State("actualCreates", &Self::actualCreates)
        .State("actualChanges", &Self::actualChanges)
        .State("actualRemoves", &Self::actualRemoves)
        .State("_onCreateItemDataCallbacks", &Self::_onCreateItemDataCallbacks)
        .State("_onCreateItemDataByTypeCallbacks", &Self::_onCreateItemDataByTypeCallbacks)
        .State("_onCreateItemDataArrayByTypeCallbacks", &Self::_onCreateItemDataArrayByTypeCallbacks)
        .Method("AddCreated", &Self::AddCreated)
        .Method("AddChanged", &Self::AddChanged)
        .Method("AddRemoved", &Self::AddRemoved)
        .Method("AddParentChangedFromChild", &Self::AddParentChangedFromChild)
        .Method("ActualizeOwnerState", &Self::ActualizeOwnerState)
        .Method("SubscribeOnCreateItemData", &Self::SubscribeOnCreateItemData)
        .Method("UnsubscribeOnCreateItemData", &Self::UnsubscribeOnCreateItemData)
        .Method("SubscribeOnCreateItemDataByType", &Self::SubscribeOnCreateItemDataByType)
        .Method("UnsubscribeOnCreateItemDataByType", &Self::UnsubscribeOnCreateItemDataByType)
        .Method("SubscribeOnCreateItemDataArrayByType", &Self::SubscribeOnCreateItemDataArrayByType)
        .Method("UnsubscribeOnCreateItemDataArrayByType", &Self::UnsubscribeOnCreateItemDataArrayByType)
        .Method("GetItemDataCreates", &Self::GetItemDataCreates)
        .Method("GetItemDataChanges", &Self::GetItemDataChanges)
        .Method("GetItemDataRemoves", &Self::GetItemDataRemoves)
        .Method("CalculateItemDataCreates", &Self::CalculateItemDataCreates)
        .Method("CalculateItemDataChanges", &Self::CalculateItemDataChanges)
        .Method("CalculateItemDataRemoves", &Self::CalculateItemDataRemoves);

// `Removes` leaves the switch for the final return, so every path yields a list.
ItemList& ItemDataOwnerManagement::Pending(Batch batch) {
    switch (batch) {
    case ParentChangesFromChild: return parentChangesFromChild;
    case Creates: return creates;
    case Changes: return changes;
    case Removes: break;
    }
    return removes;
}

// Keeps an item from entering the same pending list twice, without searching the list. Each batch
// has its own bit: an item queued under values 1 and 2 holds binary 110, and queuing it under 1
// again adds nothing. Batch values must stay below 8, since a higher bit is lost in the cast to
// `uint8_t` and the check would then let duplicates in.
void ItemDataOwnerManagement::Queue(Batch batch, const Ref<ItemData>& item) {
    const auto bit = static_cast<uint8_t>(1U << batch);
    if ((item->_batches & bit) == 0)
        Pending(batch).push_back(item);
    item->_batches |= bit;
}

// A new item is also passed on as changed, after it has joined the creations.
void ItemDataOwnerManagement::AddCreated(const Ref<ItemData>& item) {
    Queue(Creates, item);
    AddChanged(item);
}

void ItemDataOwnerManagement::ActualizeOwnerState() {
    // Copies of its own: a subscriber may start another flush.
    const ItemList parentChanges = parentChangesFromChild_ = std::exchange(parentChangesFromChild, {});
    const ItemList created = creates_ = std::exchange(creates, {});
    const ItemList changed = changes_ = std::exchange(changes, {});
    const ItemList removed = removes_ = std::exchange(removes, {});
    // All four pending lists were emptied together, so every bit can be reset at once. This must
    // come before the first callback: an item that a subscriber queues again would otherwise still
    // carry its old bit and be left out of the new list.
    for (const ItemList* batch : {&parentChanges, &created, &changed, &removed}) {
        for (const Ref<ItemData>& item : *batch)
            item->_batches = 0;
    }

    // Creations go first, so a subscriber that attaches to a new item's `onChange` here still
    // hears of a change to it listed in `changed`.
    DeliverCreations(created);
    // The `changed` list is already fixed at this point, so changes that these calls queue wait
    // for the next flush.
    for (const Ref<ItemData>& item : parentChanges)
        item->ChangeItemData();
    for (const Ref<ItemData>& item : changed)
        item->OnChange();
    for (const Ref<ItemData>& item : removed)
        item->OnRemove();
}

// Tells path and type subscribers item by item, then the array subscribers once for each type.
// Created types A, B, A give three single notices, followed by one array notice for A and one for
// B.
void ItemDataOwnerManagement::DeliverCreations(const ItemList& created) {
    std::vector<std::string> types;
    std::unordered_set<std::string> seen;
    for (const Ref<ItemData>& item : created) {
        // Read once, before any callback runs, so both kinds of type notice use the same type even
        // if a subscriber alters the item.
        const std::string type = item->ItemType();
        Notify(_onCreateItemDataCallbacks, item->KeyPath(), item);
        Notify(_onCreateItemDataByTypeCallbacks, type, item);
        // `seen` filters repeats while `types` keeps the order of first appearance, which the set
        // alone would not.
        if (seen.insert(type).second)
            types.push_back(type);
    }
    for (const std::string& type : types)
        Notify(_onCreateItemDataArrayByTypeCallbacks, type);
}

void ItemDataOwnerManagement::SubscribeOnCreateItemData(const std::string& keyPath, const ItemCallback& callback) {
    _onCreateItemDataCallbacks[keyPath] += callback;
}

void ItemDataOwnerManagement::UnsubscribeOnCreateItemData(const std::string& keyPath, const ItemCallback& callback) {
    Unsubscribe(_onCreateItemDataCallbacks, keyPath, callback);
}

void ItemDataOwnerManagement::SubscribeOnCreateItemDataByType(const std::string& itemType,
                                                              const ItemCallback& callback) {
    _onCreateItemDataByTypeCallbacks[itemType] += callback;
}

void ItemDataOwnerManagement::UnsubscribeOnCreateItemDataByType(const std::string& itemType,
                                                                const ItemCallback& callback) {
    Unsubscribe(_onCreateItemDataByTypeCallbacks, itemType, callback);
}

void ItemDataOwnerManagement::SubscribeOnCreateItemDataArrayByType(const std::string& itemType,
                                                                   const Callback<>& callback) {
    _onCreateItemDataArrayByTypeCallbacks[itemType] += callback;
}

void ItemDataOwnerManagement::UnsubscribeOnCreateItemDataArrayByType(const std::string& itemType,
                                                                     const Callback<>& callback) {
    Unsubscribe(_onCreateItemDataArrayByTypeCallbacks, itemType, callback);
}

// Every created item gets an entry under its full path, even when its parent was created too and
// already contains its JSON. The JSON is taken as it stands now, not as it was at the flush.
void ItemDataOwnerManagement::CalculateItemDataCreates() {
    actualCreates = JsonNode::NewObject();
    for (const Ref<ItemData>& item : creates_)
        actualCreates.Set(item->KeyPath(), item->jsonNode);
}

// Leaves out an item with a marked ancestor, because the ancestor's JSON already contains it. This
// uses up the marks that it filters by.
void ItemDataOwnerManagement::CalculateItemDataChanges() {
    actualChanges = JsonNode::NewObject();
    for (const Ref<ItemData>& item : changes_) {
        if (!item->AnyParentIsChanged())
            actualChanges.Set(item->KeyPath(), item->jsonNode);
        // Marks are cleared one by one, so the order of the list matters. With x.y before x, both
        // marked and nothing above them, x.y is skipped because x still has its mark, and only x
        // is written.
        item->ClearMarks();
    }
}

// Removed items are given as a plain array of paths, without their JSON.
void ItemDataOwnerManagement::CalculateItemDataRemoves() {
    actualRemoves = JsonNode::NewArray();
    for (const Ref<ItemData>& item : removes_)
        actualRemoves.Add(item->KeyPath());
}

} // namespace Ostwick::DataItemSystem
