#pragma once

#include "net/server/item_data.h"

/// The client's copy of the server profile and of the current rewards. Items are made from their records on first
/// request. Callbacks run inside the merge that raises them.
namespace Quarnel::Server::Profile2 {

using ItemCallback = Callback<Ref<ItemData>>;

void Initialize();

/// Records by key; absent before the first merge.
JsonNode GetJsonNode();
/// Absent before the first merge.
JsonNode RewardsJsonArray();

/// Stores all records, then refreshes the items that were asked for, then tells the subscribers.
void ItemDataChanges(const JsonNode& changes);
/// Replaces the rewards. `isFirst` has no effect.
void RewardsItemDataChanges(const JsonNode& changes, bool isFirst);

bool Exists(std::string_view key);
/// Absent before the first merge; and, with a logged exception, for a key that the profile lacks.
Ref<ItemData> Get(const std::string& key);
/// The profile's items of that record type, then the rewards.
std::vector<Ref<ItemData>> GetByTypeAllItems(std::string_view type);

template <class T>
Ref<T> Get(const std::string& key) {
    return Get(key).As<T>();
}

template <class T>
std::vector<Ref<T>> GetByTypeAllItems(std::string_view type) {
    std::vector<Ref<T>> found;
    for (const Ref<ItemData>& item : GetByTypeAllItems(type)) {
        if (item.Is<T>())
            found.push_back(item.As<T>());
    }
    return found;
}

/// A new item that the profile does not know of; absent for a null record.
Ref<ItemData> ConvertToItemData(const JsonNode& record);
std::vector<Ref<ItemData>> ConvertToItemDataArray(const JsonNode& records);

// `text` is the key of a profile item, which counts as added at its first request, or the type of a reward.
void SubscribeOnAddedItemData(const std::string& text, const ItemCallback& callback);
void UnsubscribeOnAddedItemData(const std::string& text, const ItemCallback& callback);
void RunOnAddedItemData(const std::string& text, const Ref<ItemData>& item);
/// Calls back at once when the item is there, and subscribes otherwise.
void GetOrWaitOnAddItemData(const std::string& text, const ItemCallback& callback);

// The item is absent when nobody has asked for it yet. Records without a type go under the empty one.
void SubscribeOnChangeItemData(const std::string& type, const ItemCallback& callback);
void UnsubscribeOnChangeItemData(const std::string& type, const ItemCallback& callback);
void RunOnChangeItemData(const std::string& type, const Ref<ItemData>& item);

} // namespace Quarnel::Server::Profile2
