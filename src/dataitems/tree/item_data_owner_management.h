#pragma once

#include "dataitems/tree/item_data.h"

namespace Ostwick::DataItemSystem {

/// Batches the notifications of one tree, so that a subscriber hears of an item at most once in a flush, and only when
/// the whole change has been applied.
class ItemDataOwnerManagement final : public Object {
public:
    /// Queues it as changed too.
    void AddCreated(const Ref<ItemData>& item);
    void AddChanged(const Ref<ItemData>& item) { Queue(Changes, item); }
    void AddRemoved(const Ref<ItemData>& item) { Queue(Removes, item); }
    /// The next flush marks it changed again.
    void AddParentChangedFromChild(const Ref<ItemData>& item) { Queue(ParentChangesFromChild, item); }

    /// Delivers creations, parent changes, changes and removals. What a subscriber queues waits for the next flush;
    /// a subscriber's failure ends this one.
    void ActualizeOwnerState();

    void SubscribeOnCreateItemData(const std::string& keyPath, const ItemCallback& callback);
    void UnsubscribeOnCreateItemData(const std::string& keyPath, const ItemCallback& callback);
    void SubscribeOnCreateItemDataByType(const std::string& itemType, const ItemCallback& callback);
    void UnsubscribeOnCreateItemDataByType(const std::string& itemType, const ItemCallback& callback);
    void SubscribeOnCreateItemDataArrayByType(const std::string& itemType, const Callback<>& callback);
    void UnsubscribeOnCreateItemDataArrayByType(const std::string& itemType, const Callback<>& callback);

    // Summaries of the last flush. Each is absent until it is calculated, which no flush does.
    JsonNode GetItemDataCreates() const { return actualCreates; }
    JsonNode GetItemDataChanges() const { return actualChanges; }
    JsonNode GetItemDataRemoves() const { return actualRemoves; }
    void CalculateItemDataCreates();
    void CalculateItemDataChanges();
    void CalculateItemDataRemoves();

private:
    /// In the order in which a flush takes them.
    enum Batch { ParentChangesFromChild, Creates, Changes, Removes };

    static const Registration registered;

    ItemList& Pending(Batch batch);
    void Queue(Batch batch, const Ref<ItemData>& item);
    void DeliverCreations(const ItemList& created);

    // Pending until the next flush; each holds an item at most once.
    ItemList creates;
    ItemList changes;
    ItemList parentChangesFromChild;
    ItemList removes;
    // What the last flush took.
    ItemList creates_;
    ItemList changes_;
    ItemList parentChangesFromChild_;
    ItemList removes_;
    JsonNode actualCreates;
    JsonNode actualChanges;
    JsonNode actualRemoves;
    std::unordered_map<std::string, ItemCallback> _onCreateItemDataCallbacks;
    std::unordered_map<std::string, ItemCallback> _onCreateItemDataByTypeCallbacks;
    std::unordered_map<std::string, Callback<>> _onCreateItemDataArrayByTypeCallbacks;
};

} // namespace Ostwick::DataItemSystem
