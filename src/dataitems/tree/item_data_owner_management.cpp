#include "dataitems/tree/item_data_owner_management.h"

namespace Ostwick::DataItemSystem {
namespace {

template <class Subscribers, class... Args>
void Notify(const Subscribers& subscribers, const std::string& key, const Args&... arguments) {
    if (const auto found = subscribers.find(key); found != subscribers.end())
        found->second(arguments...);
}

template <class Subscribers>
void Unsubscribe(Subscribers& subscribers, const std::string& key, const typename Subscribers::mapped_type& callback) {
    if (const auto found = subscribers.find(key); found != subscribers.end())
        found->second -= callback;
}

const auto registered = Class<ItemDataOwnerManagement>("Ostwick.DataItemSystem.ItemDataOwnerManagement")
                            .Method("CalculateItemDataCreates", &ItemDataOwnerManagement::CalculateItemDataCreates)
                            .Method("CalculateItemDataChanges", &ItemDataOwnerManagement::CalculateItemDataChanges)
                            .Method("CalculateItemDataRemoves", &ItemDataOwnerManagement::CalculateItemDataRemoves);

} // namespace

void ItemDataOwnerManagement::Queue(Batch batch, const Ref<ItemData>& item) {
    const auto bit = static_cast<uint8_t>(1U << batch);
    if ((item->_batches & bit) == 0)
        _pending[batch].push_back(item);
    item->_batches |= bit;
}

void ItemDataOwnerManagement::AddCreated(const Ref<ItemData>& item) {
    Queue(Creates, item);
    AddChanged(item);
}

void ItemDataOwnerManagement::ActualizeOwnerState() {
    // A copy of its own: a subscriber may start another flush.
    const Batches flush = std::exchange(_pending, {});
    _lastFlush = flush;
    for (const ItemList& batch : flush) {
        for (const Ref<ItemData>& item : batch)
            item->_batches = 0;
    }

    DeliverCreations(flush[Creates]);
    for (const Ref<ItemData>& item : flush[ParentChangesFromChild])
        item->ChangeItemData();
    for (const Ref<ItemData>& item : flush[Changes])
        item->OnChange();
    for (const Ref<ItemData>& item : flush[Removes])
        item->OnRemove();
}

void ItemDataOwnerManagement::DeliverCreations(const ItemList& created) {
    std::vector<std::string> types;
    std::unordered_set<std::string> seen;
    for (const Ref<ItemData>& item : created) {
        const std::string type = item->ItemType();
        Notify(_onCreateItemDataCallbacks, item->KeyPath(), item);
        Notify(_onCreateItemDataByTypeCallbacks, type, item);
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

void ItemDataOwnerManagement::CalculateItemDataCreates() {
    _actualCreates = JsonNode::NewObject();
    for (const Ref<ItemData>& item : _lastFlush[Creates])
        _actualCreates.Set(item->KeyPath(), item->jsonNode);
}

void ItemDataOwnerManagement::CalculateItemDataChanges() {
    _actualChanges = JsonNode::NewObject();
    for (const Ref<ItemData>& item : _lastFlush[Changes]) {
        if (!item->AnyParentIsChanged())
            _actualChanges.Set(item->KeyPath(), item->jsonNode);
        item->ClearMarks();
    }
}

void ItemDataOwnerManagement::CalculateItemDataRemoves() {
    _actualRemoves = JsonNode::NewArray();
    for (const Ref<ItemData>& item : _lastFlush[Removes])
        _actualRemoves.Add(item->KeyPath());
}

} // namespace Ostwick::DataItemSystem
