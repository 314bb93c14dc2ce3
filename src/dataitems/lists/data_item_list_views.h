#pragma once

#include "dataitems/tree/item_data.h"
#include "ui/lists/list_view.h"

// Lists over data items and JSON. They show what they were bound to and do not follow later changes by themselves.
namespace Ostwick::DataItemSystem {

/// A row for each element of the array, or each entry of the object, at a key path inside a data item.
class DataItemListView final : public UI::ListView {
public:
    using ListView::Bind;

    Ref<ItemData> dataItem;

    std::string KeyPath() const { return dataItem->KeyPath() + "." + _localKeyPath; }
    void Bind(Value data, Value sharedData, int selectedItemIndex) override;

private:
    static const Registration registered;

    std::string _localKeyPath;
    /// Content sets it; nothing reads it.
    bool _getDataItemElseGetJsonNode = false;
};

class DataItemListItemView final : public UI::ListItemView {
public:
    /// Absent in any other kind of list.
    Ref<DataItemListView> GetDataItemListView() { return GetListView().As<DataItemListView>(); }
    std::string KeyPath() { return fmt::format("{}.{}", GetDataItemListView()->KeyPath(), Index()); }
};

/// As `DataItemListView`, over any JSON value.
class JsonListView final : public UI::ListView {
public:
    using ListView::Bind;

    JsonNode dataItem;

    void Bind(Value data, Value sharedData, int selectedItemIndex) override;

private:
    static const Registration registered;

    std::string _localKeyPath;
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
