/*
 * Fills list views with rows taken from data items or raw JSON. Each `Bind` override turns the
 * incoming `Value` into a `List` and passes that to the `Bind` overload brought in from
 * `ListView`. The untyped views take their rows from a key path through `RowsAt`, while the typed
 * view takes the elements themselves and picks a template for each. Row components find their key
 * path by going back through the list to its data item.
 */
#include "dataitems/lists/data_item_list_views.h"

#include "dataitems/binding/data_item_ui.h"
#include "foundation/json/json_node_extension.h"

namespace Ostwick::DataItemSystem {
namespace {

using TypedListView = JsonArrayWhereInstantiateItemByTypeFromAddressablesListView;

// Makes one row per array element or object entry. `["a","b"]` gives two rows with the elements'
// display values, while `{"x":1}` gives one row holding the whole pair, so the key is not lost.
// Any other value, a missing one included, gives an empty list rather than null.
Ref<List> RowsAt(const JsonNode& json, std::string_view keyPath) {
    const JsonNode value = Json::JsonNodeExtension::GetByKeyPath(json, keyPath);
    const auto rows = List::Of();
    if (value.IsArray() || value.IsObject()) {
        for (const JsonMember& member : value.Members())
            rows->Add(value.IsArray() ? DisplayValue(member.value) : Value::Of(member));
    }
    return rows;
}

/// A row's data holder, whose key path is the row's.
class DataItemUIListItemView final : public UI::DataUI {
public:
    std::string KeyPath() override {
        // Looked up at the first request and then kept. The lookup has to find a
        // `DataItemListItemView`, since the result is used right away.
        if (!_dataItemListItemView)
            _dataItemListItemView = GetComponent<DataItemListItemView>();
        return _dataItemListItemView->KeyPath();
    }

    static const Registration registered;

private:
    Ref<DataItemListItemView> _dataItemListItemView;
};

const Registration DataItemUIListItemView::registered =
    Class<DataItemUIListItemView>("Ostwick.DataItemSystem.DataItemUIListItemView")
        .State("_dataItemListItemView", &DataItemUIListItemView::_dataItemListItemView);

// `PrefabByType` is registered here because it has no `registered` member, and the data item list
// because the one it inherits is private to its base.
const Registration registeredTypes[] = {
    Class<TypedListView::PrefabByType>(
        "Ostwick.DataItemSystem.JsonArrayWhereInstantiateItemByTypeFromAddressablesListView.PrefabByType")
        .Field("type", &TypedListView::PrefabByType::type)
        .Field("prefab", &TypedListView::PrefabByType::prefab),
    Class<ItemDataArrayWhereInstantiateItemByTypeFromAddressablesListView>(
        "Ostwick.DataItemSystem.ItemDataArrayWhereInstantiateItemByTypeFromAddressablesListView"),
};

} // namespace

const Registration DataItemListView::registered =
    Class<DataItemListView>("Ostwick.DataItemSystem.DataItemListView")
        .Field("_localKeyPath", &DataItemListView::_localKeyPath)
        .Field("_getDataItemElseGetJsonNode", &DataItemListView::_getDataItemElseGetJsonNode)
        .State("_dataItem", &DataItemListView::_dataItem)
        .Property("dataItem", &DataItemListView::DataItem, &DataItemListView::SetDataItem)
        .Property("keyPath", &DataItemListView::KeyPath);

const Registration DataItemListItemView::registered =
    Class<DataItemListItemView>("Ostwick.DataItemSystem.DataItemListItemView")
        .State("_dataItemlistView", &DataItemListItemView::_dataItemlistView)
        .Property("listView", &DataItemListItemView::GetDataItemListView)
        .Property("keyPath", &DataItemListItemView::KeyPath);

const Registration JsonListView::registered =
    Class<JsonListView>("Ostwick.DataItemSystem.JsonListView")
        .Field("_localKeyPath", &JsonListView::_localKeyPath)
        .State("_dataItem", &JsonListView::_dataItem)
        .Property("dataItem", &JsonListView::DataItem, &JsonListView::SetDataItem);

const Registration TypedListView::registered =
    Class<TypedListView>("Ostwick.DataItemSystem.JsonArrayWhereInstantiateItemByTypeFromAddressablesListView")
        .Field("_prefabByTypes", &TypedListView::_prefabByTypes);

void DataItemListView::Bind(Value data, Value sharedData, int selectedItemIndex) {
    // Set before the rows are bound, so a row that asks for its key path meanwhile gets the new
    // item's. With an item at "User", a local path "items" and a row index of 2, that path is
    // "User.items.2". Data that is no `ItemData` clears the item and is read as an empty node.
    _dataItem = data.AsObject<ItemData>();
    Bind(RowsAt(_dataItem ? _dataItem->jsonNode : JsonNode(), _localKeyPath), std::move(sharedData), selectedItemIndex);
}

Ref<DataItemListView> DataItemListItemView::GetDataItemListView() {
    // Kept once found. In another kind of list the conversion gives nothing, so the next call
    // tries again, and `KeyPath`, which uses the result directly, must not be called there.
    if (!_dataItemlistView)
        _dataItemlistView = GetListView().As<DataItemListView>();
    return _dataItemlistView;
}

void JsonListView::Bind(Value data, Value sharedData, int selectedItemIndex) {
    const JsonNode json(data.AsObject<JsonData>());
    // Data that is no JSON and JSON null both end up as the same empty node.
    _dataItem = json.IsNull() ? JsonNode() : json;
    Bind(RowsAt(_dataItem, _localKeyPath), std::move(sharedData), selectedItemIndex);
}

void TypedListView::Bind(Value data, Value sharedData, int selectedItemIndex) {
    // Comes before the elements are read, so the previous rows are dropped even when the new data
    // yields none.
    Clear();
    const Ref<List> elements = ElementsOf(data);
    Bind(elements ? elements : List::Of(), std::move(sharedData), selectedItemIndex);
}

Ref<List> TypedListView::ElementsOf(const Value& data) const {
    // The JSON test comes first so that an object, or data that is no JSON, gives null, which
    // `Bind` replaces with an empty list.
    return JsonNode(data.AsObject<JsonData>()).IsArray() ? data.As<Ref<List>>() : nullptr;
}

Ref<UI::ListItemView> TypedListView::GetListItemViewPrefab(const Value& element) {
    const std::string type = TextOf(JsonOf(element), "type");
    // The first entry with an equal type wins, so a second entry for the same type has no effect.
    // A match without a prefab is reported like no match at all.
    const auto row = std::ranges::find(_prefabByTypes, type, &PrefabByType::type);
    if (row != _prefabByTypes.end() && row->prefab)
        return row->prefab;
    Log::Error("Нет префаба для элемента type = " + type, GetGameObject());
    return nullptr;
}

} // namespace Ostwick::DataItemSystem
