#pragma once

#include "ui/lists/data_ui.h"
#include "ui/lists/list_item_view_toggle.h"

namespace Ostwick::UI {

class ListView;

/// Shows one element of a `ListView`.
class ListItemView : public Scriptlet {
public:
    /// Which of the steps that were queued while it was inactive run when it is enabled.
    enum class RunEventByOnEnableType { All, OnlyLast };

    /// Its argument is an array of the index, the element, the list's shared data and the selected flag.
    static constexpr const char* OnSetDataEvent = "ListItemView.OnSetData";
    static constexpr const char* ToggleOnSetActiveEvent = "ListItemView.ToggleOnSetActive";

    Callback<> onInitDataComplete;
    /// Raised by the set-data step with the element.
    Callback<Value> OnChangeData;
    Callback<Value> OnSetActive;

    /// Absent when its object has no toggle.
    Ref<ListItemViewToggle> GetToggle();
    /// Adds one when its object has none.
    Ref<DataUI> GetDataUI();
    Value Data() { return GetDataUI()->Data(); }
    void SetData(Value data) { GetDataUI()->SetData(std::move(data)); }
    int Index() const { return _index; }
    void SetIndex(int index) { _index = index; }
    Ref<ListView> GetListView();
    void SetListView(const Ref<ListView>& list);

    void SubscribeOnceInitDataComplete(const Callback<>& callback) { onInitDataComplete += callback; }
    /// Tells an asynchronous list that this view has finished with its data.
    void InitDataComplete();

    /// Stores the element at once. The events follow a frame later, or a frame after the object becomes active.
    void SetData(Value data, int index, bool selected);
    /// Announces the toggle's state; it activates nothing.
    void SetActive(bool value);

protected:
    void OnEnable() override;
    void Start() override;

private:
    friend class ListView;

    static const Registration registered;

    void OnToggleChanged(bool on);
    Task<> RunSetDataStep(Value data, int index, bool selected);

    bool _runSetDataIfDisabled = false;
    bool _ignoreWaitingOneFrameBeforeOnSetData = false;
    RunEventByOnEnableType _runOnChangeDataEventByOnEnableType = RunEventByOnEnableType::All;
    Ref<ListItemViewToggle> _toggle;
    Ref<DataUI> _dataUI;
    int _index = 0;
    Ref<ListView> _listView;
    bool _isOn = false;
    std::vector<Callback<>> _onChangeDataEvents;
    /// Its list has destroyed it, though the frame has not ended yet.
    bool _discarded = false;
};

} // namespace Ostwick::UI
