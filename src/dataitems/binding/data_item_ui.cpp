/*
 * Turns a data item into the value at a key path inside it, hands that to the base holder, then
 * tells its listeners and its object's graph.
 */
#include "dataitems/binding/data_item_ui.h"

#include "foundation/json/flat_json_ext.h"
#include "ui/lists/machine_event.h"

namespace Ostwick::DataItemSystem {

const Registration DataItemUI::registered = Class<DataItemUI>("Ostwick.DataItemSystem.DataItemUI")
                                                .Field("_localKeyPath", &DataItemUI::_localKeyPath)
                                                .State("_dataItem", &DataItemUI::_dataItem)
                                                .State("OnChangeDataItem", &DataItemUI::OnChangeDataItem)
                                                .Property("localKeyPath", &DataItemUI::LocalKeyPath)
                                                .Property("dataItem", &DataItemUI::DataItem);

Value DisplayValue(const JsonNode& json) {
    if (json.IsString())
        return json.AsText();
    // A float is exact for every whole number only up to 16,777,216, so 16,777,217 becomes
    // 16,777,216.
    return json.IsNumber() ? Value(json.AsFloat()) : Value(json);
}

void DataItemUI::SetData(Value data) {
    _dataItem = data.AsObject<ItemData>();
    // ValueByKeyPath reads _dataItem, so the item is stored first. Listeners run last and find
    // both in place.
    DataUI::SetData(ValueByKeyPath());
    OnChangeDataItem();
    UI::RaiseMachineEvent(*this, OnSetDataItemEvent, this);
}

std::string DataItemUI::KeyPath() {
    // Paths "shop" and "price" give "shop.price"; an empty local path adds no dot.
    return _dataItem->KeyPath() + (_localKeyPath.empty() ? "" : "." + _localKeyPath);
}

Value DataItemUI::ValueByKeyPath() {
    if (!_dataItem)
        return {};
    const JsonNode value = Json::FlatJSONExt::GetValueByKeyPath(_dataItem->jsonNode, _localKeyPath);
    // A JSON null gives the same empty value as having no item.
    return value.Kind() == JsonKind::Null ? Value() : DisplayValue(value);
}

} // namespace Ostwick::DataItemSystem
