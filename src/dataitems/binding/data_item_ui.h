#pragma once

#include "dataitems/tree/item_data.h"
#include "ui/lists/data_ui.h"

namespace Ostwick::DataItemSystem {

/// A data holder that is given a data item and holds the value at a key path inside it.
class DataItemUI final : public UI::DataUI {
public:
    /// The graph event, aimed at the machine on its object, with this holder.
    static constexpr const char* OnSetDataItemEvent = "DataItemUIOnSetData";

    Callback<> OnChangeDataItem;

    const std::string& LocalKeyPath() const { return _localKeyPath; }
    const Ref<ItemData>& DataItem() const { return _dataItem; }

    /// Anything but a data item counts as none.
    void SetData(Value data) override;
    std::string KeyPath() override;
    Value ValueByKeyPath() override;

private:
    static const Registration registered;

    std::string _localKeyPath;
    Ref<ItemData> _dataItem;
};

/// What the interface shows of a JSON value: a string as its text, a number as a float, anything else as it is.
Value DisplayValue(const JsonNode& json);

} // namespace Ostwick::DataItemSystem
