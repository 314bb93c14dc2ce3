#pragma once

#include "foundation/prelude.h"

#include <unordered_map>

namespace Ostwick::DataItemSystem {

class ItemData;
class ItemDataOwnerManagement;

using ItemCallback = Callback<Ref<ItemData>>;
using ItemList = std::vector<Ref<ItemData>>;

/// A node of the client's mirror of the server profile: a JSON object whose typed entries become child items.
/// A child's object is its parent's entry itself, so the root's JSON holds the whole tree.
/// Creations, changes and removals are queued with the root and delivered by its flush.
class ItemData : public Object {
public:
    static constexpr char SEPARATOR_SYMBOL = '.';

    /// An item on its own: it can hold JSON, but whatever queues a mark fails for want of an owner.
    ItemData();
    ItemData(const ItemData&) = delete;
    ItemData& operator=(const ItemData&) = delete;
    ~ItemData() override;

    std::string guid = Text::NewGuid();
    JsonNode jsonNode = JsonNode::NewObject();
    ItemCallback onChange;
    ItemCallback onRemove;
    bool isChanged = false;
    bool isRemoved = false;

    /// The root of the tree.
    Ref<ItemData> OwnerItemData() const { return _ownerItemData.Lock(); }
    Ref<ItemData> ParentItemData() const { return _parentItemData.Lock(); }

    void Init(std::string_view key, std::string_view type);
    // These are empty for the root.
    std::string Key() const;
    std::string ItemType() const;
    /// `GetKeyPath`, remembered from the first time that it is not empty.
    const std::string& KeyPath() const;
    std::string GetKeyPath() const;
    std::string ParentKeyPath() const { return ParentItemData()->GetKeyPath(); }
    /// Turns a path from this item into a path from the root.
    std::string AppendPathKey(std::string_view key) const;

    // Lookups give an absent item when there is none. Only a type makes an item: of an entry that is so far plain JSON
    // and, with `createIfNotFound`, of nothing.
    Ref<ItemData> GetItemDataByKeyPath(std::string_view keyPath, bool createIfNotFound = false,
                                       std::string_view type = {});
    Ref<ItemData> GetItemDataByKeyPathReturnLastFoundInKeyPath(std::string_view keyPath, bool createIfNotFound = false,
                                                               std::string_view type = {});
    /// The deepest item along the path, and the rest of the path if the walk ended early.
    std::pair<Ref<ItemData>, std::optional<std::string>> WalkKeyPath(std::string_view keyPath, bool createIfNotFound,
                                                                     std::string_view type);
    Ref<ItemData> GetChildItemDataByKey(std::string_view key, bool createIfNotFound = false,
                                        std::string_view type = {});
    Ref<ItemData> FindChildItemDataByKeyPath(const JsonNode& json, std::string_view key, std::string_view type = {});
    Ref<ItemData> GetOrCreateItemData(std::string_view key, const JsonNode& entryJson, std::string_view type);
    Ref<ItemData> CreateItemData(std::string_view key, const JsonNode& entryJson, std::string_view type);

    /// Replaces the item's content and marks it changed.
    virtual void Deserialize(const JsonNode& changes);
    /// Merges a change set. With `all`, the fields and children that it lacks are removed first.
    void DeserializeChanges(const JsonNode& changes, bool all);
    void DeserializeRemoves(const JsonNode& removes);
    Ref<ItemData> RemoveItemDataByKeyPath(std::string_view keyPath);
    /// Its descendants go with it, without notices of their own.
    void RemoveItemData();
    /// A child or a plain field.
    void RemoveChildItemData(std::string_view key);
    /// Only finds the child.
    Ref<ItemData> RemoveChildItemDataByKey(std::string_view key) { return FindChildItemDataByKeyPath(jsonNode, key); }
    /// Tells the children's `onRemove` at once and drops every field, "key" and "type" too. Queues nothing.
    void Clear();

    /// Marks this item and its ancestors.
    void ChangeItemData();
    void ParentItemDataChangedFromChild() { ChangeItemData(); }
    void OnChange();
    void OnRemove() { onRemove(this); }
    void ClearMarks() { isChanged = false; }
    bool AnyParentIsChanged() const;

    void SubscribeOnChange(const ItemCallback& callback) { onChange += callback; }
    void UnsubscribeOnChange(const ItemCallback& callback) { onChange -= callback; }
    void SubscribeOnRemove(const ItemCallback& callback) { onRemove += callback; }
    void UnsubscribeOnRemove(const ItemCallback& callback) { onRemove -= callback; }
    void OnExecute(const Callback<Ref<ItemData>, JsonNode>& handler) { _onExecute += handler; }
    void SubscribeOnCreateItemData(std::string_view keyPath, const ItemCallback& callback);
    void UnsubscribeOnCreateItemData(std::string_view keyPath, const ItemCallback& callback);
    /// For items anywhere in the tree.
    void SubscribeOnCreateItemDataByType(const std::string& type, const ItemCallback& callback);
    void UnsubscribeOnCreateItemDataByType(const std::string& type, const ItemCallback& callback);
    /// Once for each flush that brings items of the type.
    void SubscribeOnCreateItemDataArrayByType(const std::string& type, const Callback<>& callback);
    void UnsubscribeOnCreateItemDataArrayByType(const std::string& type, const Callback<>& callback);
    void ActualizeOwnerState();
    JsonNode GetItemDataChanges() const;
    JsonNode GetItemDataRemoves() const;
    /// The batches of the whole tree; an InvalidOperationError for an item that belongs to none.
    Ref<ItemDataOwnerManagement> OwnerManagement() const;

    // The first three leave an empty slot for an entry that is not an item yet; the others make it one.
    ItemList GetAlItemDataArray();
    ItemList GetAllItemDataArrayWithIntegerFilterInJsonField(std::string_view fieldName, bool descendingOrAscending);
    ItemList GetItemDataArrayByListKeys(const std::vector<std::string>& listKeys);
    /// No field's text equals none, but the typed entries become items all the same.
    ItemList GetItemDataArrayByField(std::string_view fieldKey, const std::optional<std::string>& fieldValue);
    ItemList GetItemDataArrayByType(std::string_view type);
    ItemList GetChildItemDataByType(std::string_view type);
    void RunActionsAfterForeach();

    // A command item is a child whose key names the command, under the item that it acts on.
    JsonNode MakeCommandSendData(const JsonNode& commandData) const;
    JsonNode ExecuteCommand(const JsonNode& receivedData);
    /// Runs {"key": path of the item, "command": key of its command item, "data": …} locally.
    JsonNode ApplyCommand(const JsonNode& data);
    /// Through the root, which adds the token and merges the reply before `resultCallback` gets it.
    virtual void SendWebRequest(const JsonNode& sendData, const Callback<JsonNode>& resultCallback);
    virtual void SendSocketRequest(const JsonNode& sendData, const Callback<JsonNode>& resultCallback);
    /// With neither token nor merge.
    void SendRunRequest(const JsonNode& sendData, const Callback<JsonNode>& resultCallback) const;

protected:
    void BecomeOwner();

private:
    friend class ItemDataOwnerManagement;

    static const Registration registered;

    Ref<ItemData> Child(std::string_view key) const;
    void RemoveAbsentFrom(const JsonNode& changes);
    void MergeEntry(const std::string& name, const JsonNode& value);
    /// The items of the entries for which `pick` gives a key and a type; those that are new join the tree after the
    /// walk.
    ItemList
    Materialize(const std::function<std::optional<std::pair<std::string, std::string>>(const JsonMember&)>& pick);

    std::unordered_map<std::string, Ref<ItemData>> _itemDatas;
    std::vector<Callback<>> _actionsAfterForeach;
    bool _inForeach = false;
    Ref<ItemDataOwnerManagement> _itemDataOwnerManagement;
    Weak<ItemData> _ownerItemData;
    Weak<ItemData> _parentItemData;
    mutable std::string _keyPath;
    Callback<Ref<ItemData>, JsonNode> _onExecute;
    /// The name under which its parent registered it; its own "key" field can be overwritten.
    std::string _registeredKey;
    /// Orders the items by creation.
    uint64_t _serial;
    /// One bit for each pending batch that holds it.
    uint8_t _batches = 0;
};

/// The member `name` of a JSON object. Absent for anything else, and nothing is stored by reading it.
JsonNode FieldOf(const JsonNode& json, std::string_view name);
/// The text of that member, or an empty one.
std::string TextOf(const JsonNode& json, std::string_view name);

} // namespace Ostwick::DataItemSystem
