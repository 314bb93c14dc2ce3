/*
 * Registers four graph nodes that change a data item. Three of them forward to a parameterless
 * ItemData operation, and the fourth hands over a JSON value to merge. The inputs are read inside
 * a guarded action when the flow enters, and the nodes keep no result of their own, so the effect
 * is found in the item and its tree.
 */
#include "dataitems/nodes/item_node_library.h"

namespace Ostwick::DataItemSystem {
namespace {

/// Calls one operation of "itemData".
template <void (ItemData::*operation)()>
class ItemOperationNode final : public Unit {
    void Definition() override {
        auto itemData = ValueInput<Ref<ItemData>>("itemData");
        // The operation is a template argument, so each alias below is a node type of its own and
        // can be registered under its own name.
        GuardedAction("enter", "exit", [=](Flow& flow) { (*flow.Get(itemData).*operation)(); });
    }
};

using ItemDataChangeNode = ItemOperationNode<&ItemData::ChangeItemData>;
using ItemDataClear = ItemOperationNode<&ItemData::Clear>;
using ItemDataRemoveNode = ItemOperationNode<&ItemData::RemoveItemData>;

/// The root takes the value as a whole reply, and flushes.
class ItemDataDeserializeNode final : public Unit {
    void Definition() override {
        auto json = ValueInput<JsonNode>("jsonNode");
        auto itemData = ValueInput<Ref<ItemData>>("itemData");
        GuardedAction("enter", "exit", [=](Flow& flow) {
            const Ref<ItemData> item = flow.Get(itemData);
            const JsonNode changes = flow.Get(json);
            item->Deserialize(changes);
        });
    }
};

const Registration registered[] = {
    ItemLibraryNode<ItemDataChangeNode>("Ostwick.DataItemSystem.ItemDataChangeNode", "ItemData.Change"),
    ItemLibraryNode<ItemDataClear>("Ostwick.DataItemSystem.ItemDataClear", "ItemData.Clear"),
    ItemLibraryNode<ItemDataDeserializeNode>("Ostwick.DataItemSystem.ItemDataDeserializeNode", "ItemData.Deserialize"),
    ItemLibraryNode<ItemDataRemoveNode>("Ostwick.DataItemSystem.ItemDataRemoveNode", "ItemData.Remove"),
};

} // namespace
} // namespace Ostwick::DataItemSystem
