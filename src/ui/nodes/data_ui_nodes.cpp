/*
 * Defines four graph nodes around DataUI, a component that holds data. One finds the holder on a
 * scene object, one assigns and exposes its data, and two start a flow when the data changes or is
 * set. The last three keep the holder in `_dataUI` and ask it for the data on each read, so an
 * output shows the holder's present state, not a copy taken at the event.
 */
#include "ui/lists/data_ui.h"
#include "ui/nodes/ui_event_nodes.h"

namespace Ostwick::UI {
namespace {

/// Assigns a holder's data when "data" is connected, and shows what the holder has.
class DataUIExpose final : public Unit {
    static const Registration registered;

    void Definition() override {
        auto dataUI = ValueInput<Ref<DataUI>>("dataUI");
        auto data = ValueInput<Value>("data");
        ValueOutput("dataUI_", _dataUI);
        HolderOutput("data_", &DataUI::Data);
        HolderOutput("keyPath", &DataUI::KeyPath);
        HolderOutput("valueByKeyPath", &DataUI::ValueByKeyPath);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            // Stored before "data" is read, so outputs read during that evaluation already refer
            // to the new holder. The local copy keeps SetData on this holder even if the
            // evaluation enters the node again with another.
            const auto holder = _dataUI = flow.Get(dataUI);
            // An unconnected port leaves the holder's data alone, while a connected one is
            // assigned whatever value it gives.
            if (data.IsConnected()) {
                const Value given = flow.Get(data);
                holder->SetData(given);
            }
        });
    }

    /// A failure is reported here, and reaches the reading flow too.
    template <class Getter>
    void HolderOutput(std::string key, Getter getter) {
        ValueOutput(std::move(key), [=, this](Flow& flow) {
            try {
                // Ref(_dataUI) makes a second reference that lasts through the call, so the holder
                // stays alive even if the getter leads to a new value in `_dataUI`.
                return std::invoke(getter, *Ref(_dataUI));
            } catch (...) {
                Report(flow.Reference());
                throw;
            }
        });
    }

    Ref<DataUI> _dataUI;
};

class DataUIGet final : public Unit {
    void Definition() override {
        auto target = SelfInput<Ref<GameObject>>("target");
        GuardedOutput("dataUI", Ref<DataUI>(), [=](Flow& flow) { return flow.Get(target)->GetComponent<DataUI>(); });
    }
};

/// Follows a holder until "unregister" is entered with the same register object. A change waits for the graph's
/// object to be active.
class DataUIOnChangeData final : public WidgetEventNode {
    static const Registration registered;

    void Definition() override {
        auto registerObject = SelfInput<Ref<GameObject>>("registerObject");
        auto dataUI = ValueInput<Ref<DataUI>>("dataUI");
        ValueOutput("data", [this](Flow&) { return _dataUI->Data(); });
        ValueOutput("dataUI_", _dataUI);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            // Read into a local first, because C++ leaves the order of evaluating a call's
            // arguments open.
            const auto key = flow.Get(registerObject);
            Subscribe(flow, key, flow.Get(dataUI));
        });
        GuardedAction("unregister", nullptr, [=, this](Flow& flow) { _actions.Run(flow.Get(registerObject)); });
        _onChangeData = ControlOutput("onChangeData");
    }

    void Subscribe(const Flow& flow, const Ref<GameObject>& key, const Ref<DataUI>& holder) {
        const GraphReference& reference = flow.Reference();
        const auto point = ListenPerCall(flow, "DataUI_OnChangeData_", _onChangeData);
        const Callback<> deliver{this, [=, this] {
                                     _dataUI = holder;
                                     Fire(reference, point->hook);
                                     // Read after firing and through `this`, so a changed setting
                                     // also applies to listeners that already exist.
                                     if (onceCall)
                                         point->Unregister();
                                 }};
        RelayWhileRegistered(point, holder, &DataUI::OnChangeData,
                             {this, [=, this] { PollUntilActive(reference, deliver); }});
        // Set on entry, so "data" can be read before the first change. With several holders
        // followed, the outputs turn to the one entered or delivered last.
        _dataUI = holder;
        // Files the point's removal under the register object, so "unregister" needs that object
        // alone and no holder.
        _actions.Add(key, {point, &VisualScripting::EventPoint::Unregister});
    }

    ControlOut _onChangeData = nullptr;
    Ref<DataUI> _dataUI;
    VisualScripting::UnregisterActions _actions;
};

/// Fires for every assignment to the holder on the graph's own object.
class DataUIOnSetData final : public MachineEventNode {
public:
    DataUIOnSetData() : MachineEventNode(DataUI::OnSetDataEvent) {}

private:
    void Definition() override {
        ValueOutput("dataUI", _dataUI);
        ValueOutput("data", [this](Flow&) { return _dataUI->Data(); });
        // The override replaces the base's Definition, so the base's setup runs only through this
        // call.
        MachineEventNode::Definition();
    }

    void AssignArguments(Flow&, const Value& holder) override { _dataUI = holder.AsObject<DataUI>(); }

    Ref<DataUI> _dataUI;

    static const Registration registered;
};

constexpr std::string_view category = "_Ostwick/UI/DataUI";

const Registration DataUIExpose::registered = Node<DataUIExpose>("Ostwick.UI.DataUIExpose")
                                                  .Title("DataUI")
                                                  .Category(category)
                                                  .State("_dataUI", &DataUIExpose::_dataUI);

const Registration DataUIOnChangeData::registered = Node<DataUIOnChangeData>("Ostwick.UI.DataUIOnChangeData")
                                                        .Title("DataUI.OnChangeData")
                                                        .Category(category)
                                                        .State("_dataUI", &DataUIOnChangeData::_dataUI)
                                                        .State("_actions", &DataUIOnChangeData::_actions);

const Registration DataUIOnSetData::registered = Node<DataUIOnSetData>("Ostwick.UI.DataUIOnSetData")
                                                     .Title("DataUI.OnSetData(No used Node)")
                                                     .Category(category)
                                                     .State("_dataUI", &DataUIOnSetData::_dataUI);

// DataUIGet has no field to list. The other three are registered by static members, whose
// initializers may name private fields.
const Registration registered[] = {
    Node<DataUIGet>("Ostwick.UI.DataUIGet").Title("DataUI.Get").Category(category),
};

} // namespace
} // namespace Ostwick::UI
