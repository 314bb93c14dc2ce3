/*
 * Stores the value that an element shows and announces each assignment twice: first to the
 * OnChangeData listeners, then as a graph event.
 */
#include "ui/lists/data_ui.h"

#include "ui/lists/machine_event.h"

namespace Ostwick::UI {

const Registration DataUI::registered = Class<DataUI>("Ostwick.UI.DataUI")
                                            .State("_data", &DataUI::_data)
                                            .State("OnChangeData", &DataUI::OnChangeData)
                                            .Property("data", &DataUI::Data, &DataUI::SetData)
                                            .Property("keyPath", &DataUI::KeyPath)
                                            .Property("valueByKeyPath", &DataUI::ValueByKeyPath);

void DataUI::SetData(Value data) {
    const Ref<DataUI> self = this;
    _data = std::move(data);
    OnChangeData();
    // A listener may have destroyed this object, in which case the reference tests false and no
    // event is raised.
    if (self)
        RaiseMachineEvent(*this, OnSetDataEvent, self);
}

} // namespace Ostwick::UI
