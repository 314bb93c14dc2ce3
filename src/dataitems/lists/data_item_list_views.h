#pragma once

#include "dataitems/tree/item_data.h"
#include "ui/lists/list_view.h"

// Lists over data items and JSON. They show what they were bound to and do not follow later changes by themselves.
namespace Ostwick::DataItemSystem {

/// A row for each element of the array, or each entry of the object, at a key path inside a data item.
class DataItemListView final : public UI::ListView {
public:
    using ListView::Bind;

    /// The item of the last binding.
    const Ref<ItemData>& DataItem() const { return _dataItem; }
    void SetDataItem(Ref<ItemData> item) { _dataItem = std::move(item); }
    std::string KeyPath() const { return _dataItem->KeyPath() + "." + _localKeyPath; }
    void Bind(Value data, Value sharedData, int selectedItemIndex) override;

private:
    static const Registration registered;

    std::string _localKeyPath;
    /// Content sets it; nothing reads it.
    bool _getDataItemElseGetJsonNode = false;
    Ref<ItemData> _dataItem;
};

class DataItemListItemView final : public UI::ListItemView {
public:
    /// Absent in any other kind of list.
    Ref<DataItemListView> GetDataItemListView();
    std::string KeyPath() { return fmt::format("{}.{}", GetDataItemListView()->KeyPath(), Index()); }

private:
    static const Registration registered;

    Ref<DataItemListView> _dataItemlistView;
};

/// As `DataItemListView`, over any JSON value.
class JsonListView final : public UI::ListView {
public:
    using ListView::Bind;

    /// The value of the last binding.
    const JsonNode& DataItem() const { return _dataItem; }
    void SetDataItem(JsonNode value) { _dataItem = std::move(value); }
    void Bind(Value data, Value sharedData, int selectedItemIndex) override;

private:
    static const Registration registered;

    std::string _localKeyPath;
    JsonNode _dataItem;
};

/// A list over a JSON array that makes its rows anew at each binding, each from the template for its "type".
class JsonArrayWhereInstantiateItemByTypeFromAddressablesListView : public UI::ListView {
public:
    using ListView::Bind;

    struct PrefabByType {
        std::string type;
        Ref<UI::ListItemView> prefab;
    };

    void Bind(Value data, Value sharedData, int selectedItemIndex) final;
    Ref<UI::ListItemView> GetListItemViewPrefab(const Value& element) final;

protected:
    /// Absent binds an empty list.
    virtual Ref<List> ElementsOf(const Value& data) const;
    virtual JsonNode JsonOf(const Value& element) const { return element.As<JsonNode>(); }

private:
    static const Registration registered;

    std::vector<PrefabByType> _prefabByTypes;
};

/// The same over a list of data items.
class ItemDataArrayWhereInstantiateItemByTypeFromAddressablesListView final
    : public JsonArrayWhereInstantiateItemByTypeFromAddressablesListView {
    Ref<List> ElementsOf(const Value& data) const override { return data.AsObject<List>(); }
    JsonNode JsonOf(const Value& element) const override { return element.As<Ref<ItemData>>()->jsonNode; }
};

} // namespace Ostwick::DataItemSystem
