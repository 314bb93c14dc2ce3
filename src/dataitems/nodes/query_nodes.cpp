/*
 * Graph nodes that find, create and list data items. Where a node has an "enter" input, it reads
 * its other inputs there, stores the result in a member and lets the value outputs read that
 * member later, so an output shows the last run that reached the assignment. The nodes that list
 * children share one base, which fetches the item and wraps the list, while the derived class
 * supplies only the query. The node for a list of keys stands apart, because its control output
 * depends on success. Results are registered as state of their node.
 */
#include "dataitems/nodes/item_node_library.h"

namespace Ostwick::DataItemSystem {
namespace {

class ItemDataNode final : public Unit {
public:
    // The flag alone makes nothing: GetOrCreateItemData needs a type that is not empty. The one
    // given type then goes to each missing item along the path.
    bool withCreateIfNotFound = false;

private:
    // A static member may name the private _itemData when it registers the state, which a
    // registration at namespace scope could not do.
    static const Registration registered;

    void Definition() override {
        auto itemData = ValueInput<Ref<ItemData>>("itemData");
        auto keyPath = ValueInput<std::string>("keyPath", "");
        auto type = ValueInput<std::string>("type", "");
        ValueOutput("itemData_", _itemData);
        Expose("ownerItemData_", &ItemData::OwnerItemData);
        Expose("parentItemData", &ItemData::ParentItemData);
        Expose("jsonNode", &ItemData::jsonNode);
        Expose("key", &ItemData::Key);
        Expose("keyPath", &ItemData::KeyPath);
        Expose("type_", &ItemData::ItemType);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            const Ref<ItemData> start = flow.Get(itemData);
            const std::string path = flow.Get(keyPath);
            const std::string itemType = flow.Get(type);
            // An empty path gives the start item itself, and a miss stores null, which empties the
            // outputs below. With a type given, a JSON entry that has no item yet is turned into
            // one even while the flag is off.
            _itemData = start->GetItemDataByKeyPath(path, withCreateIfNotFound, itemType);
        });
    }

    /// None while no item was found.
    template <class Read>
    void Expose(std::string key, Read read) {
        using Result = std::decay_t<std::invoke_result_t<Read, ItemData&>>;
        // The getter runs when the output is read, so it shows the item as it is then and not as
        // it was at the lookup. Result is decayed because KeyPath returns a reference, which an
        // optional cannot hold.
        ValueOutput(std::move(key), [this, read](Flow&) {
            return _itemData ? std::optional<Result>(std::invoke(read, *_itemData)) : std::nullopt;
        });
    }

    Ref<ItemData> _itemData;
};

class NewItemDataNode final : public Unit {
    static const Registration registered;

    void Definition() override {
        ValueOutput("itemData", _itemData);
        // The new item has neither owner nor parent, so operations that need the owner's batches,
        // such as Change or Deserialize, throw for it.
        Action("enter", "exit", [this](Flow&) { _itemData = New<ItemData>(); });
    }

    Ref<ItemData> _itemData;
};

/// Base of the nodes that list children of "itemData".
class ItemArrayNode : public Unit {
protected:
    void Definition() override {
        auto itemData = ValueInput<Ref<ItemData>>("itemData");
        ValueOutput("itemDataArray", _itemDataArray);
        // DefineQuery runs while the lambda is being built, so the extra inputs are made once,
        // during the definition. The query it returns is stored and runs on each "enter".
        GuardedAction("enter", "exit", [=, this, query = DefineQuery()](Flow& flow) {
            const Ref<ItemData> item = flow.Get(itemData);
            _itemDataArray = ItemArray(query(item, flow));
        });
    }

    /// Reads the node's other inputs, then asks the item, so that a missing item fails only after every read.
    using Query = std::function<ItemList(const Ref<ItemData>&, Flow&)>;
    /// Makes the node's other inputs.
    virtual Query DefineQuery() = 0;

    Ref<List> _itemDataArray;
};

class GetAllItemDataArray final : public ItemArrayNode {
    static const Registration registered;

    Query DefineQuery() override {
        return [](const Ref<ItemData>& item, Flow&) { return item->GetAlItemDataArray(); };
    }
};

class GetAllItemDataArrayWithIntegerSortingInJsonField final : public ItemArrayNode {
public:
    // With true the highest number comes first, with false the lowest: 3, 10, 7 become 10, 7, 3 or
    // 3, 7, 10.
    bool descendingOrAscending = false;

private:
    static const Registration registered;

    Query DefineQuery() override {
        auto fieldKeyPath = ValueInput<std::string>("fieldKeyPath", "");
        return [=, this](const Ref<ItemData>& item, Flow& flow) {
            const std::string path = flow.Get(fieldKeyPath);
            return item->GetAllItemDataArrayWithIntegerFilterInJsonField(path, descendingOrAscending);
        };
    }
};

class GetItemDataArrayByField final : public ItemArrayNode {
    static const Registration registered;

    Query DefineQuery() override {
        auto fieldKey = ValueInput<std::string>("fieldKey", "");
        // Without a value the list comes out empty, whereas an empty string is a real value and
        // matches fields whose text is empty.
        auto fieldValue = ValueInput<std::optional<std::string>>("fieldValue", std::nullopt);
        return [=](const Ref<ItemData>& item, Flow& flow) {
            const std::string key = flow.Get(fieldKey);
            const std::optional<std::string> value = flow.Get(fieldValue);
            return item->GetItemDataArrayByField(key, value);
        };
    }
};

class GetItemDataArrayByTypeNode final : public ItemArrayNode {
    static const Registration registered;

    Query DefineQuery() override {
        auto type = ValueInput<std::string>("type", "");
        return [=](const Ref<ItemData>& item, Flow& flow) {
            const std::string itemType = flow.Get(type);
            return item->GetItemDataArrayByType(itemType);
        };
    }
};

/// Unlike the others, it ends the flow after a failure.
class GetItemDataArrayByListKeysNode final : public Unit {
    static const Registration registered;

    void Definition() override {
        auto itemData = ValueInput<Ref<ItemData>>("itemData", nullptr);
        auto listKeys = ValueInput<Value>("listKeys", {});
        auto exit = ControlOutput("exit");
        ValueOutput("itemDataArray", _itemDataArray);
        ControlInput("enter", [=, this](Flow& flow) {
            // The body assigns the array as its last step, so a failure while reading the inputs
            // or the keys leaves the earlier list in the output.
            const bool found = Guard(flow, [&] {
                const Ref<ItemData> item = flow.Get(itemData);
                const Value keys = flow.Get(listKeys);
                _itemDataArray = ItemArray(item->GetItemDataArrayByListKeys(KeysOf(keys)));
            });
            return found ? exit : nullptr;
        });
    }

    static std::vector<std::string> KeysOf(const Value& listKeys) {
        // A JSON node is accepted only as an array. An object or a plain JSON text is refused like
        // other values that are no list.
        const bool isJsonArray = listKeys.Is<JsonNode>() && listKeys.As<JsonNode>().IsArray();
        if (!isJsonArray && !listKeys.Is<Ref<List>>())
            throw ArgumentError("\"listKeys\" is no list.");
        const auto list = listKeys.As<Ref<List>>();
        // The first element decides how the whole list is read. If it is a JSON member, the text
        // of the member's value is taken, not its name. A first element of a type not tested below
        // yields no keys, and so does an empty list.
        const Value first = list->Count() > 0 ? list->Get(0) : Value();
        std::vector<std::string> keys;
        for (const Value& item : list->Items()) {
            if (first.Is<JsonNode>())
                keys.push_back(item.As<JsonNode>().AsText());
            else if (first.Is<JsonMember>())
                keys.push_back(item.As<JsonMember>().value.AsText());
            else if (first.Is<std::string>())
                keys.push_back(item.As<std::string>());
        }
        return keys;
    }

    Ref<List> _itemDataArray;
};

/// Splits a key path into the deepest item on it and the path that is left inside that item's JSON.
class GetLastDataItemInKeyPathAndHisLocalJsonPath final : public Unit {
    static const Registration registered;

    void Definition() override {
        auto itemData = ValueInput<Ref<ItemData>>("itemData");
        auto keyPath = ValueInput<std::optional<std::string>>("keyPath", std::nullopt);
        ValueOutput("itemData_", _itemData);
        ValueOutput("jsonNode", [this](Flow&) { return _itemData ? _itemData->jsonNode : JsonNode(); });
        ValueOutput("localJsonPath", _localJsonPath);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            const Ref<ItemData> start = flow.Get(itemData);
            const std::optional<std::string> path = flow.Get(keyPath);
            // No creation and an empty type mean that the walk only follows items that exist
            // already. If the path names an item and then two fields in its JSON, item is that
            // item and rest holds the two field names with the separator between them.
            const auto [item, rest] = start->WalkKeyPath(path.value_or(""), false, {});
            _itemData = item;
            // The item is kept, but without a path there is nothing left to split.
            if (!path)
                throw NullReferenceError("There is no key path to split.");
            // No rest means that the path led to an item all the way, so the local path is empty
            // rather than absent.
            _localJsonPath = rest.value_or("");
        });
    }

    Ref<ItemData> _itemData;
    std::optional<std::string> _localJsonPath;
};

class ItemDataArrayToJSONNodeArray final : public Unit {
    void Definition() override {
        auto itemDataArray = ValueInput<Ref<List>>("itemDataArray");
        // There is no "enter" here: the list is built when the output is read, and no member keeps
        // it.
        GuardedOutput("jsonNodeArray", Ref<List>(), [=](Flow& flow) {
            const Ref<List> items = flow.Get(itemDataArray);
            std::vector<Value> objects;
            // Order and length are kept, so the object at index 2 belongs to the item at index 2.
            for (const Value& item : items->Items())
                objects.emplace_back(item.As<Ref<ItemData>>()->jsonNode);
            return New<List>(TypeOf<JsonNode>(), std::move(objects), true);
        });
    }
};

const Registration ItemDataNode::registered =
    ItemLibraryNode<ItemDataNode>("Ostwick.DataItemSystem.ItemDataNode", "ItemData")
        .Field("withCreateIfNotFound", &ItemDataNode::withCreateIfNotFound)
        .Label("With create if not found")
        .State("_itemData", &ItemDataNode::_itemData);

const Registration NewItemDataNode::registered =
    ItemLibraryNode<NewItemDataNode>("Ostwick.DataItemSystem.NewItemDataNode", "new ItemData")
        .State("_itemData", &NewItemDataNode::_itemData);

const Registration GetAllItemDataArray::registered =
    ItemLibraryNode<GetAllItemDataArray>("Ostwick.DataItemSystem.GetAllItemDataArray", "GetAllItemDataArray")
        .State("_itemDataArray", &GetAllItemDataArray::_itemDataArray);

const Registration GetAllItemDataArrayWithIntegerSortingInJsonField::registered =
    ItemLibraryNode<GetAllItemDataArrayWithIntegerSortingInJsonField>(
        "Ostwick.DataItemSystem.GetAllItemDataArrayWithIntegerSortingInJsonField",
        "GetAllItemDataArrayWithIntegerSortingInJsonField")
        .Field("descendingOrAscending", &GetAllItemDataArrayWithIntegerSortingInJsonField::descendingOrAscending)
        .Label("DescendingOrAscending")
        .State("_itemDataArray", &GetAllItemDataArrayWithIntegerSortingInJsonField::_itemDataArray);

const Registration GetItemDataArrayByField::registered =
    ItemLibraryNode<GetItemDataArrayByField>("Ostwick.DataItemSystem.GetItemDataArrayByField",
                                             "GetItemDataArrayByField")
        .State("_itemDataArray", &GetItemDataArrayByField::_itemDataArray);

const Registration GetItemDataArrayByListKeysNode::registered =
    ItemLibraryNode<GetItemDataArrayByListKeysNode>("Ostwick.DataItemSystem.GetItemDataArrayByListKeysNode",
                                                    "GetItemDataArrayByListKeysNode")
        .State("_itemDataArray", &GetItemDataArrayByListKeysNode::_itemDataArray);

const Registration GetItemDataArrayByTypeNode::registered =
    ItemLibraryNode<GetItemDataArrayByTypeNode>("Ostwick.DataItemSystem.GetItemDataArrayByTypeNode",
                                                "GetItemDataArrayByType")
        .State("_itemDataArray", &GetItemDataArrayByTypeNode::_itemDataArray);

const Registration GetLastDataItemInKeyPathAndHisLocalJsonPath::registered =
    ItemLibraryNode<GetLastDataItemInKeyPathAndHisLocalJsonPath>(
        "Ostwick.DataItemSystem.GetLastDataItemInKeyPathAndHisLocalJsonPath",
        "DataItem.GetLastDataItemInKeyPathAndHisLocalJsonPath")
        .State("_itemData", &GetLastDataItemInKeyPathAndHisLocalJsonPath::_itemData)
        .State("_localJsonPath", &GetLastDataItemInKeyPathAndHisLocalJsonPath::_localJsonPath);

// This node has no field or state to register, so its registration needs no access to private
// members and can stay outside the class.
const Registration registered[] = {
    ItemLibraryNode<ItemDataArrayToJSONNodeArray>("Ostwick.DataItemSystem.ItemDataArrayToJSONNodeArray",
                                                  "ItemDataArrayToJSONNodeArray"),
};

} // namespace
} // namespace Ostwick::DataItemSystem
