/*
 * Stores an element for display at once and announces it in a separate step, which starts now or
 * is queued until OnEnable. The step raises OnChangeData, then a graph event, and last turns on
 * the toggle of a selected item. Toggle changes come back through OnToggleChanged to SetActive,
 * which tells the listeners. _isOn holds the state last announced or read in Start, and both this
 * class and ListView compare against it to drop repeats.
 */
#include "ui/lists/list_item_view.h"

#include "ui/lists/list_view.h"
#include "ui/lists/machine_event.h"

namespace Ostwick::UI {
namespace {

using Replay = ListItemView::RunEventByOnEnableType;

const Enum<Replay> registeredReplay("Ostwick.UI.ListItemView.RunEventByOnEnableType",
                                    {{"All", Replay::All}, {"OnlyLast", Replay::OnlyLast}});

} // namespace

const Registration ListItemView::registered =
    Class<ListItemView>("Ostwick.UI.ListItemView")
        .Field("_runSetDataIfDisabled", &ListItemView::_runSetDataIfDisabled)
        .Field("_ignoreWaitingOneFrameBeforeOnSetData", &ListItemView::_ignoreWaitingOneFrameBeforeOnSetData)
        .Field("_runOnChangeDataEventByOnEnableType", &ListItemView::_runOnChangeDataEventByOnEnableType)
        .State("onInitDataComplete", &ListItemView::onInitDataComplete)
        .State("_toggle", &ListItemView::_toggle)
        .State("_dataUI", &ListItemView::_dataUI)
        .State("_listView", &ListItemView::_listView)
        .State("_isOn", &ListItemView::_isOn)
        .State("_onChangeDataEvents", &ListItemView::_onChangeDataEvents)
        .State("OnChangeData", &ListItemView::OnChangeData)
        .State("OnSetActive", &ListItemView::OnSetActive)
        .Property("toggle", &ListItemView::GetToggle)
        .Property("dataUI", &ListItemView::GetDataUI)
        .Property("data", &ListItemView::Data, static_cast<void (ListItemView::*)(Value)>(&ListItemView::SetData))
        .Property("index", &ListItemView::Index, &ListItemView::SetIndex)
        .Property("listView", &ListItemView::GetListView, &ListItemView::SetListView)
        .Method("SubscribeOnceInitDataComplete", &ListItemView::SubscribeOnceInitDataComplete)
        .Method("InitDataComplete", &ListItemView::InitDataComplete)
        .Method("SetData", static_cast<void (ListItemView::*)(Value, int, bool)>(&ListItemView::SetData))
        .Method("SetActive", &ListItemView::SetActive);

Ref<ListItemViewToggle> ListItemView::GetToggle() {
    if (!_toggle)
        _toggle = GetComponent<ListItemViewToggle>();
    // The wrapper goes only beside an existing Toggle: on an object without one, its Awake would
    // add a Toggle3D.
    if (!_toggle && GetComponent<Toggle>())
        _toggle = GetGameObject()->AddComponent<ListItemViewToggle>();
    return _toggle;
}

Ref<DataUI> ListItemView::GetDataUI() {
    if (!_dataUI)
        _dataUI = GetGameObject()->GetOrAddComponent<DataUI>();
    return _dataUI;
}

Ref<ListView> ListItemView::GetListView() {
    if (!_listView)
        _listView = GetComponentInParent<ListView>(true);
    return _listView;
}

void ListItemView::SetListView(const Ref<ListView>& list) {
    _listView = list;
}

void ListItemView::InitDataComplete() {
    // Taken first: a callback may subscribe again.
    std::exchange(onInitDataComplete, nullptr)();
}

void ListItemView::SetData(Value data, int index, bool selected) {
    const Ref<ListItemView> self = this;
    _index = index;
    SetData(data);
    if (!self)
        return;
    // A queued step keeps its own data, index and flag, so three calls on an inactive object leave
    // three separate steps.
    const Callback<> step = {this, [=, this] { RunSetDataStep(data, index, selected).LogFaults(this); }};
    if (GetGameObject()->ActiveInHierarchy() || _runSetDataIfDisabled)
        step();
    else
        _onChangeDataEvents.push_back(step);
}

void ListItemView::SetActive(bool value) {
    const Ref<ListItemView> self = this;
    _isOn = value;
    OnSetActive(value);
    if (self)
        RaiseMachineEvent(*this, ToggleOnSetActiveEvent, value);
}

void ListItemView::OnEnable() {
    // Emptied before the steps run, so one that is queued meanwhile waits for the next enabling.
    // With three steps queued, All runs three and OnlyLast just the third.
    const auto steps = std::exchange(_onChangeDataEvents, {});
    for (const Callback<>& step : steps) {
        if (_runOnChangeDataEventByOnEnableType == Replay::All || &step == &steps.back())
            step();
    }
}

// Takes over the toggle's present state without announcing it; RunSetDataStep makes up for that
// for a selected item.
void ListItemView::Start() {
    if (const Ref<ListItemViewToggle> toggle = GetToggle()) {
        toggle->OnValueChanged() += {this, &ListItemView::OnToggleChanged};
        _isOn = toggle->IsOn();
    }
}

// After SetActive(true) has set _isOn, a change of the toggle to on is dropped here as a repeat.
void ListItemView::OnToggleChanged(bool on) {
    if (on != _isOn && !IsDestroyed())
        SetActive(on);
}

Task<> ListItemView::RunSetDataStep(Value data, int index, bool selected) {
    if (!_ignoreWaitingOneFrameBeforeOnSetData)
        co_await NextFrame();
    OnChangeData(data);
    if (IsDestroyed())
        co_return;

    const Ref<ListView> list = GetListView();
    // For a view without a list an empty value fills position 2, so the selected flag stays at
    // position 3.
    RaiseMachineEvent(*this, OnSetDataEvent,
                      List::ArrayOf({index, data, list ? list->SharedData() : Value(), selected}));

    // The event's handlers may have destroyed the view, or made its list discard it, so both are
    // tested before GetToggle can add a component.
    const Ref<ListItemViewToggle> toggle = selected && !IsDestroyed() && !_discarded ? GetToggle() : nullptr;
    // Switching on a toggle that is on would announce nothing.
    if (toggle && toggle->IsOn())
        SetActive(true);
    if (toggle)
        toggle->SetIsOn(true);
}

} // namespace Ostwick::UI
