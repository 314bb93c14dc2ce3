#include "dataitems/lists/data_item_list_views.h"

#include "dataitems/binding/data_item_ui.h"
#include "foundation/json/json_node_extension.h"

namespace Ostwick::DataItemSystem {
namespace {

using TypedListView = JsonArrayWhereInstantiateItemByTypeFromAddressablesListView;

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
    std::string KeyPath() override { return GetComponent<DataItemListItemView>()->KeyPath(); }
};

const Registration registeredTypes[] = {
    Class<DataItemListItemView>("Ostwick.DataItemSystem.DataItemListItemView")
        .Property("listView", &DataItemListItemView::GetDataItemListView)
        .Property("keyPath", &DataItemListItemView::KeyPath),
    Class<DataItemUIListItemView>("Ostwick.DataItemSystem.DataItemUIListItemView"),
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
        .State("dataItem", &DataItemListView::dataItem)
        .Property("keyPath", &DataItemListView::KeyPath);

const Registration JsonListView::registered = Class<JsonListView>("Ostwick.DataItemSystem.JsonListView")
                                                  .Field("_localKeyPath", &JsonListView::_localKeyPath)
                                                  .State("dataItem", &JsonListView::dataItem);

const Registration TypedListView::registered =
    Class<TypedListView>("Ostwick.DataItemSystem.JsonArrayWhereInstantiateItemByTypeFromAddressablesListView")
        .Field("_prefabByTypes", &TypedListView::_prefabByTypes);

void DataItemListView::Bind(Value data, Value sharedData, int selectedItemIndex) {
    dataItem = data.AsObject<ItemData>();
    Bind(RowsAt(dataItem ? dataItem->jsonNode : JsonNode(), _localKeyPath), std::move(sharedData), selectedItemIndex);
}

void JsonListView::Bind(Value data, Value sharedData, int selectedItemIndex) {
    const JsonNode json(data.AsObject<JsonData>());
    dataItem = json.IsNull() ? JsonNode() : json;
    Bind(RowsAt(dataItem, _localKeyPath), std::move(sharedData), selectedItemIndex);
}

void TypedListView::Bind(Value data, Value sharedData, int selectedItemIndex) {
    Clear();
    const Ref<List> elements = ElementsOf(data);
    Bind(elements ? elements : List::Of(), std::move(sharedData), selectedItemIndex);
}

Ref<List> TypedListView::ElementsOf(const Value& data) const {
    return JsonNode(data.AsObject<JsonData>()).IsArray() ? data.As<Ref<List>>() : nullptr;
}

Ref<UI::ListItemView> TypedListView::GetListItemViewPrefab(const Value& element) {
    const std::string type = TextOf(JsonOf(element), "type");
    const auto row = std::ranges::find(_prefabByTypes, type, &PrefabByType::type);
    if (row != _prefabByTypes.end() && row->prefab)
        return row->prefab;
    Log::Error("Нет префаба для элемента type = " + type, GetGameObject());
    return nullptr;
}

} // namespace Ostwick::DataItemSystem
