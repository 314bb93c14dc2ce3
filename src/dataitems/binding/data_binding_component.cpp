/*
 * Carries a value from the component that holds it to those bound to it and to the graphs on their
 * objects. SetData stores the value and asks for an update, which waits in a routine until the
 * object is active, then calls the dependents and triggers the graph event. A dependent registers
 * with its host on Awake and passes the notice on through a forced update. One that joins after
 * data was set also enters a one-time list. The data item variant subscribes to its item and turns
 * each reported change into another update request.
 */
#include "dataitems/binding/data_binding_component.h"

#include "dataitems/variables/global_variables_center.h"
#include "scripting/events/event_node.h"

namespace Ostwick::DataItemSystem {
namespace {

using HierarchyType = DataBindingComponent::HierarchyType;
using BindingType = DataItemBindingComponent::BindingType;

// Adds nothing to its base except a distinct type to register.
class DataBindingSupporting_WaitOnEnableComponent final : public VisualScripting::WaitOnEnableComponent {};

// Drops the old reference at startup, so the next Instance() call creates a fresh host.
const StartupHook forgetRoutineHost(StartupPhase::BeforeSplashScreen,
                                    &DataBindingSupportingComponent::StaticInitialization);

// The check has to come first: Instance() creates the host when there is none, and would otherwise
// make a new object while the application shuts down.
void StartOnHost(Routine routine) {
    if (!Application::IsQuitting())
        DataBindingSupportingComponent::Instance()->StartCoroutine(std::move(routine));
}

const Registration registeredTypes[] = {
    Enum<HierarchyType>("Ostwick.DataItemSystem.DataBindingComponent.HierarchyType",
                        {{"Self", HierarchyType::Self},
                         {"FirstParent", HierarchyType::FirstParent},
                         {"FirstChildren", HierarchyType::FirstChildren},
                         {"ByReference", HierarchyType::ByReference}}),
    Enum<BindingType>("Ostwick.DataItemSystem.DataItemBindingComponent.BindingType",
                      {{"FromCode", BindingType::FromCode}, {"ByDataItemKey", BindingType::ByDataItemKey}}),
    Class<DataBindingSupportingComponent>("Ostwick.DataItemSystem.DataBindingSupportingComponent")
        .State("onUpdate", &DataBindingSupportingComponent::onUpdate)
        .Property("instance", &DataBindingSupportingComponent::Instance)
        .Method("StaticInitialization", &DataBindingSupportingComponent::StaticInitialization),
    Class<DataBindingSupporting_WaitOnEnableComponent>(
        "Ostwick.DataItemSystem.DataBindingSupporting_WaitOnEnableComponent"),
};

} // namespace

// Defined as a static member because its initializer may then name the private fields and methods.
const Registration DataBindingComponent::registered =
    Class<DataBindingComponent>("Ostwick.DataItemSystem.DataBindingComponent")
        .Field("_hierarchyType", &DataBindingComponent::_hierarchyType)
        .Field("_hostBindingComponentReference", &DataBindingComponent::_hostBindingComponentReference)
        .State("_hostBindingComponent", &DataBindingComponent::_hostBindingComponent)
        .State("_onUpdateData", &DataBindingComponent::_onUpdateData)
        .State("_dataIsSet", &DataBindingComponent::_dataIsSet)
        .State("_onSetDataOnlyOnceCall", &DataBindingComponent::_onSetDataOnlyOnceCall)
        .State("_data", &DataBindingComponent::_data)
        .Property("_destroyed", &DataBindingComponent::IsDestroyed)
        .Property("data", &DataBindingComponent::Data)
        .Property("hostBindingComponent", &DataBindingComponent::HostBindingComponent)
        .Method("SetData", &DataBindingComponent::SetData)
        .Method("RegisterOnSetAndUpdateData", &DataBindingComponent::RegisterOnSetAndUpdateData)
        .Method("UnregisterOnSetAndUpdateData", &DataBindingComponent::UnregisterOnSetAndUpdateData)
        .Method("ForceRunOnUpdate", &DataBindingComponent::ForceRunOnUpdate)
        .Method("RunOnSet", &DataBindingComponent::RunOnSet)
        .Method("RunOnUpdate", &DataBindingComponent::RunOnUpdate)
        .Method("RunVisualScriptingEvent_OnSetOrUpdateData",
                &DataBindingComponent::RunVisualScriptingEvent_OnSetOrUpdateData);

const Registration DataItemBindingComponent::registered =
    Class<DataItemBindingComponent>("Ostwick.DataItemSystem.DataItemBindingComponent")
        .Field("_bindingType", &DataItemBindingComponent::_bindingType)
        .Field("_dataItemKeyPath", &DataItemBindingComponent::_dataItemKeyPath)
        .Field("_clientDataItemKeyInGlobalVariables", &DataItemBindingComponent::_clientDataItemKeyInGlobalVariables)
        .State("_followed", &DataItemBindingComponent::_followed)
        .State("_stopWaiting", &DataItemBindingComponent::_stopWaiting)
        .Method("OnChangeDataItem", &DataItemBindingComponent::OnChangeDataItem);

Ref<DataBindingComponent> DataBindingComponent::HostBindingComponent() {
    // A host that was found is kept, but a failed search is repeated on the next call, so a host
    // that appears later can still be picked up.
    if (!_hostBindingComponent)
        _hostBindingComponent = FindHost();
    return _hostBindingComponent;
}

Ref<DataBindingComponent> DataBindingComponent::FindHost() {
    switch (_hierarchyType) {
    case HierarchyType::Self: return this;
    case HierarchyType::ByReference: return _hostBindingComponentReference;
    case HierarchyType::FirstParent:
        // Starts one level up, so that a binding on this component's own object is not taken for
        // its parent.
        if (const Ref<Transform>& parent = GetTransform()->Parent())
            return parent->GetComponentInParent<DataBindingComponent>(true);
        break;
    case HierarchyType::FirstChildren:
        for (const auto& candidate : GetComponentsInChildren<DataBindingComponent>(true)) {
            // The search may return this component too, and it must not become its own host in
            // this mode.
            if (candidate != this)
                return candidate;
        }
        break;
    }
    return nullptr;
}

void DataBindingComponent::Awake() {
    // A component that is its own host must not register: Notify would call ForceRunOnUpdate,
    // which calls Notify again, without end.
    if (const auto host = HostBindingComponent(); host && host != this)
        host->RegisterOnSetAndUpdateData({this, &DataBindingComponent::ForceRunOnUpdate});
}

void DataBindingComponent::OnEnable() {
    // Makes up for forced updates dropped while the object was inactive. If an ordinary update is
    // still waiting, RunOnUpdate returns at once and the routine gives the single notice.
    if (const auto host = HostBindingComponent(); host && host->_dataIsSet)
        RunOnUpdate(true);
}

void DataBindingComponent::OnDestroy() {
    // Uses the cached field and not HostBindingComponent(), so that no search runs during
    // destruction.
    if (_hostBindingComponent)
        _hostBindingComponent->UnregisterOnSetAndUpdateData({this, &DataBindingComponent::ForceRunOnUpdate});
}

void DataBindingComponent::SetData(const Value& data) {
    if (_hierarchyType != HierarchyType::Self)
        return;
    // Stored before the update is requested, because the notice carries no value to dependents and
    // the graph event reads it from here.
    _data = data;
    _dataIsSet = true;
    RunOnUpdate(false);
}

void DataBindingComponent::RegisterOnSetAndUpdateData(const Callback<>& callback) {
    // The lasting list takes every callback. The one-time list lets a newcomer hear of the present
    // data without calling the older dependents again.
    _onUpdateData += callback;
    if (_dataIsSet) {
        _onSetDataOnlyOnceCall += callback;
        RunOnSet();
    }
}

void DataBindingComponent::UnregisterOnSetAndUpdateData(const Callback<>& callback) {
    // Both lists have to be cleared, or a dependent destroyed while its late notice is waiting
    // would still be called.
    _onUpdateData -= callback;
    _onSetDataOnlyOnceCall -= callback;
}

void DataBindingComponent::RunOnSet() {
    // Newcomers that join while the routine waits share it, since the flag is already up. It is
    // raised before the start, so that a routine that finishes at once can lower it again.
    if (!std::exchange(_lateJoinPending, true))
        StartOnHost(OnDataSetIe());
}

Routine DataBindingComponent::OnDataSetIe() {
    // IsInactive() is false for a destroyed component, which ends the wait instead of leaving the
    // routine to run on.
    while (IsInactive())
        co_await NextFrame();
    // The flag and the list are reset before anyone is called, so a dependent that registers from
    // inside a callback gets a new list and a new routine.
    _lateJoinPending = false;
    const Callback<> latecomers = std::exchange(_onSetDataOnlyOnceCall, nullptr);
    // A pending update will reach them anyway.
    if (IsDestroyed() || _updatePending)
        co_return;
    latecomers();
    RunVisualScriptingEvent_OnSetOrUpdateData();
}

void DataBindingComponent::RunOnUpdate(bool force) {
    // A waiting update absorbs later requests, forced ones included: three SetData calls on an
    // inactive object give one notice, and it finds the third value.
    if (_updatePending || IsDestroyed())
        return;
    if (!force) {
        _updatePending = true;
        StartOnHost(OnDataUpdateIe());
    } else if (!IsInactive()) {
        Notify();
    }
}

Routine DataBindingComponent::OnDataUpdateIe() {
    while (IsInactive())
        co_await NextFrame();
    // Lowered before Notify, so that a SetData made by a listener schedules another update instead
    // of being swallowed.
    _updatePending = false;
    if (!IsDestroyed())
        Notify();
}

void DataBindingComponent::Notify() {
    _onUpdateData();
    RunVisualScriptingEvent_OnSetOrUpdateData();
}

void DataBindingComponent::RunVisualScriptingEvent_OnSetOrUpdateData() {
    // The payload comes from the host because a relaying component's own _data stays empty:
    // SetData turns it away. With no host there is no event.
    if (const auto host = HostBindingComponent())
        EventBus::Trigger({std::string(EventKey), GetGameObject()}, List::ArrayOf({host->_data}));
}

void DataItemBindingComponent::Awake() {
    DataBindingComponent::Awake();
    if (_bindingType != BindingType::ByDataItemKey)
        return;
    // The variable may be added later, so the returned callback is kept to end the wait. The
    // SetData called here is this class's own, so the item found is followed as well as stored.
    _stopWaiting = GlobalVariables::GlobalVariablesCenter::GetOrWaitAddVariable(
        _clientDataItemKeyInGlobalVariables,
        {this,
         [this](const Value& root) { SetData(root.As<Ref<ItemData>>()->GetItemDataByKeyPath(_dataItemKeyPath)); }});
}

void DataItemBindingComponent::OnDestroy() {
    // The wait ends first: a variable that arrived after Follow(nullptr) would subscribe this
    // component again.
    _stopWaiting();
    Follow(nullptr);
    DataBindingComponent::OnDestroy();
}

void DataItemBindingComponent::SetData(const Value& dataItemObject) {
    Follow(dataItemObject.AsObject<ItemData>());
    DataBindingComponent::SetData(dataItemObject);
}

void DataItemBindingComponent::Follow(Ref<ItemData> item) {
    // Built anew on each call, yet it matches the earlier subscription because it names the same
    // object and method.
    const ItemCallback onChange{this, &DataItemBindingComponent::OnChangeDataItem};
    // The old item is released before the new one is taken, so following the same item twice
    // leaves one subscription.
    if (_followed)
        _followed->UnsubscribeOnChange(onChange);
    _followed = std::move(item);
    if (_followed)
        _followed->SubscribeOnChange(onChange);
}

Ref<DataBindingSupportingComponent> DataBindingSupportingComponent::Instance() {
    if (!*_instance)
        *_instance = CreatePersistent<DataBindingSupportingComponent>("DataBindingSupportingComponent Static");
    return *_instance;
}

void DataBindingSupportingComponent::StaticInitialization() {
    *_instance = nullptr;
}

} // namespace Ostwick::DataItemSystem
