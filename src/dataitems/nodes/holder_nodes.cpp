/*
 * Graph nodes for DataItemUI: they expose one and optionally give it an item, look one up on a
 * game object, and start graph flow when its item changes or is set. The exposing and event nodes
 * keep a reference to the DataItemUI, not copies of its values, so their outputs show its state at
 * the moment they are read. The change node also files what ends each watch under a game object,
 * and its "unregister" action looks it up there.
 */
#include "dataitems/binding/data_item_ui.h"
#include "ui/nodes/ui_event_nodes.h"

namespace Ostwick::DataItemSystem {
namespace {

class DataItemUIExpose final : public Unit {
    static const Registration registered;

    void Definition() override {
        auto holder = SelfInput<Ref<DataItemUI>>("dataItemUI");
        auto dataItem = ValueInput<Ref<ItemData>>("dataItem");
        ValueOutput("dataItemUI_", _itemDataUI);
        // This output and the two below go through `_itemDataUI`, so they need "enter" to have run
        // before they are read.
        ValueOutput("dataItem_", [this](Flow&) { return _itemDataUI->DataItem(); });
        ValueOutput("keyPath", [this](Flow&) { return _itemDataUI->KeyPath(); });
        ValueOutput("valueByKeyPath", [this](Flow&) { return _itemDataUI->ValueByKeyPath(); });
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            // The field is set before SetData is called, so outputs read by anything SetData sets
            // off already refer to this holder.
            const Ref<DataItemUI> target = _itemDataUI = flow.Get(holder);
            // The test is for a connection, not for a value: an unconnected port leaves the
            // holder's item alone, while a connected one is passed on even when it yields an empty
            // reference.
            if (dataItem.IsConnected()) {
                const Ref<ItemData> item = flow.Get(dataItem);
                target->SetData(item);
            }
        });
    }

    Ref<DataItemUI> _itemDataUI;
};

class DataItemUIGet final : public Unit {
    void Definition() override {
        auto target = SelfInput<Ref<GameObject>>("target");
        // The lookup runs at each read and nothing is cached, so a component added to the object
        // later is found by the next read.
        GuardedOutput("dataItemUI", Ref<DataItemUI>(),
                      [=](Flow& flow) { return flow.Get(target)->GetComponent<DataItemUI>(); });
    }
};

class DataItemUIGetDataItem final : public Unit {
    void Definition() override {
        auto target = SelfInput<Ref<GameObject>>("target");
        GuardedOutput("dataItem", Ref<ItemData>(),
                      [=](Flow& flow) { return flow.Get(target)->GetComponent<DataItemUI>()->DataItem(); });
    }
};

class DataItemUIOnChangeDataItem final : public UI::WidgetEventNode {
    static const Registration registered;

    void Definition() override {
        auto registerObject = SelfInput<Ref<GameObject>>("registerObject");
        auto holder = ValueInput<Ref<DataItemUI>>("dataItemUI");
        ValueOutput("dataItem", [this](Flow&) { return _dataItemUI->DataItem(); });
        ValueOutput("dataItemUI_", _dataItemUI);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            const Ref<GameObject> owner = flow.Get(registerObject);
            const Ref<DataItemUI> watched = flow.Get(holder);
            Watch(flow, owner, watched);
        });
        // There is no exit port; ControlOut() stands in its place, and the flow ends here.
        GuardedAction("unregister", ControlOut(), [=, this](Flow& flow) { _actions.Run(flow.Get(registerObject)); });
        _onChangeDataItem = ControlOutput("onChangeDataItem");
    }

    // Each entry makes its own point, so one node can watch several holders at the same time.
    void Watch(const Flow& flow, const Ref<GameObject>& registerObject, const Ref<DataItemUI>& holder) {
        const GraphReference& reference = flow.Reference();
        const auto point = ListenPerCall(flow, "DataItemUI_OnChangeDataItem_", _onChangeDataItem);
        _onChangeDataItemHook = point->hook;
        // Points `_dataItemUI` back at the holder this entry watches. If the node was entered for
        // A and then for B, the field holds B; a change of A sets it to A before A's point fires.
        // The capture by value also copies the graph reference, which is only borrowed from the
        // flow here.
        const auto deliver = [=, this] {
            _dataItemUI = holder;
            FirePoint(reference, point);
        };
        // The relay goes through PollUntilActive, so delivery can come later than the change, and
        // "dataItem" then gives the holder's item as of that later moment.
        UI::RelayWhileRegistered(point, holder, &DataItemUI::OnChangeDataItem,
                                 {this, [=, this] { PollUntilActive(reference, deliver); }});
        // Makes the outputs usable right after entry, before the first change.
        _dataItemUI = holder;
        // Filed under `registerObject`, so "unregister" must be given the same object to end this
        // watch.
        _actions.Add(registerObject, {point, &VisualScripting::EventPoint::Unregister});
    }

    ControlOut _onChangeDataItem = nullptr;
    Ref<DataItemUI> _dataItemUI;
    /// Of the latest entry.
    EventHook _onChangeDataItemHook;
    VisualScripting::UnregisterActions _actions;
};

class DataItemUIOnSetData final : public UI::MachineEventNode {
public:
    DataItemUIOnSetData() : MachineEventNode(DataItemUI::OnSetDataItemEvent) {}

private:
    static const Registration registered;

    void Definition() override {
        ValueOutput("dataItemUI", _dataItemUI);
        ValueOutput("dataItem", [this](Flow&) { return _dataItemUI->DataItem(); });
        ValueOutput("valueByKeyPath", [this](Flow&) { return _dataItemUI->ValueByKeyPath(); });
        MachineEventNode::Definition();
    }

    // Used mainly for its side effect: it accepts every event, and stores the sender first so that
    // the outputs are ready when the trigger runs.
    bool ShouldTrigger(Flow&, const Value& arguments) override {
        // The event's argument is the DataItemUI itself, not a list that contains it.
        _dataItemUI = arguments.AsObject<DataItemUI>();
        Log::Info(Format("ShouldTrigger args = {0}", arguments));
        return true;
    }

    Ref<DataItemUI> _dataItemUI;
};

constexpr std::string_view actionCategory = "_Ostwick/ItemDataSystem/DataItemUI";
// Differs from the category above in its middle part, ItemDataSystem against DataItemSystem, so
// the two lookup nodes are filed apart from the others.
constexpr std::string_view lookupCategory = "_Ostwick/DataItemSystem/DataItemUI";

const Registration DataItemUIExpose::registered = Node<DataItemUIExpose>("Ostwick.DataItemSystem.DataItemUIExpose")
                                                      .Title("DataItemUI")
                                                      .Category(actionCategory)
                                                      .State("_itemDataUI", &DataItemUIExpose::_itemDataUI);

const Registration DataItemUIOnChangeDataItem::registered =
    Node<DataItemUIOnChangeDataItem>("Ostwick.DataItemSystem.DataItemUIOnChangeDataItem")
        .Title("DataItemUI.OnChangeDataItem")
        .Category(actionCategory)
        .State("_dataItemUI", &DataItemUIOnChangeDataItem::_dataItemUI)
        .State("_onChangeDataItemHook", &DataItemUIOnChangeDataItem::_onChangeDataItemHook)
        .State("_actions", &DataItemUIOnChangeDataItem::_actions);

const Registration DataItemUIOnSetData::registered =
    Node<DataItemUIOnSetData>("Ostwick.DataItemSystem.DataItemUIOnSetData")
        .Title("DataItemUI.OnSetData")
        .Category(actionCategory)
        .State("_dataItemUI", &DataItemUIOnSetData::_dataItemUI);

// These two keep no fields, so they have no state to register and need no static member.
const Registration registered[] = {
    Node<DataItemUIGet>("Ostwick.DataItemSystem.DataItemUIGet").Title("DataItemUI.Get").Category(lookupCategory),
    Node<DataItemUIGetDataItem>("Ostwick.DataItemSystem.DataItemUIGetDataItem")
        .Title("DataItemUI.GetDataItem")
        .Category(lookupCategory),
};

} // namespace
} // namespace Ostwick::DataItemSystem
