#pragma once

#include "dataitems/tree/item_data.h"

namespace Ostwick::DataItemSystem {

/// Holds a value, or relays its host's, and tells its dependents and its object's graphs of every change.
/// While its object is inactive the notice waits.
class DataBindingComponent : public Scriptlet {
public:
    /// Which component holds the data.
    enum class HierarchyType { Self, FirstParent, FirstChildren, ByReference };

    /// The graph event, aimed at the component's object, with a one-element array of the host's data.
    static constexpr std::string_view EventKey = "DataBindingComponent.OnSetOrUpdateData";

    const Value& Data() const { return _data; }
    /// Absent when there is none to bind to.
    Ref<DataBindingComponent> HostBindingComponent();

    /// Only a `Self` component takes data.
    virtual void SetData(const Value& data);
    /// A dependent that joins after data was set hears of it once.
    void RegisterOnSetAndUpdateData(const Callback<>& callback);
    void UnregisterOnSetAndUpdateData(const Callback<>& callback);

    void ForceRunOnUpdate() { RunOnUpdate(true); }
    void RunOnSet();
    /// A forced update of an inactive object is dropped rather than kept: it refreshes when it is enabled.
    void RunOnUpdate(bool force);
    void RunVisualScriptingEvent_OnSetOrUpdateData();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    static const Registration registered;

    Ref<DataBindingComponent> FindHost();
    bool IsInactive() const { return !IsDestroyed() && !GetGameObject()->ActiveInHierarchy(); }
    Routine OnDataSetIe();
    Routine OnDataUpdateIe();
    void Notify();

    HierarchyType _hierarchyType = HierarchyType::Self;
    Ref<DataBindingComponent> _hostBindingComponentReference;
    Ref<DataBindingComponent> _hostBindingComponent;
    Callback<> _onUpdateData;
    bool _dataIsSet = false;
    Callback<> _onSetDataOnlyOnceCall;
    Value _data;
    bool _lateJoinPending = false;
    bool _updatePending = false;
};

/// Binds a data item, and updates whenever a change of it is delivered.
class DataItemBindingComponent final : public DataBindingComponent {
public:
    enum class BindingType { FromCode, ByDataItemKey };

    void SetData(const Value& dataItemObject) override;
    void OnChangeDataItem(const Ref<ItemData>& /*item*/) { RunOnUpdate(false); }

private:
    static const Registration registered;

    void Awake() override;
    void OnDestroy() override;
    void Follow(Ref<ItemData> item);

    BindingType _bindingType = BindingType::FromCode;
    std::string _dataItemKeyPath;
    std::string _clientDataItemKeyInGlobalVariables;
    Ref<ItemData> _followed;
    Callback<> _stopWaiting;
};

/// The persistent host of the bindings' routines, which must go on while their own objects are inactive.
class DataBindingSupportingComponent final : public Scriptlet {
public:
    Callback<> onUpdate;

    static Ref<DataBindingSupportingComponent> Instance();
    static void StaticInitialization();

private:
    static inline PerBoot<Ref<DataBindingSupportingComponent>> _instance;

    void Update() override { onUpdate(); }
};

} // namespace Ostwick::DataItemSystem
