#pragma once

#include "appcore/variables/variables_storage_center.h"

namespace Ostwick {

/// Base of the one persistent controller of an outside service; its object is named `Self::ObjectName`. It starts the
/// service each time the global variable "CheckUpdatesIsDone" changes to true after the controller has started.
template <class Self>
class ServiceController : public Scriptlet {
public:
    /// Made on first use, and anew once it was destroyed.
    static Ref<Self> Instance() {
        if (!*instance)
            *instance = GameObject::Create(Self::ObjectName)->template AddComponent<Self>();
        return *instance;
    }

    static void StaticInitialization() { *instance = nullptr; }
    static void StaticInitializationAfterSceneLoad() { Instance(); }

    virtual void RunInit() = 0;

private:
    using Globals = ApplicationCore::VariablesStorageCenter;

    static constexpr const char* StartSignal = "CheckUpdatesIsDone";

    void Awake() final { SceneManager::MakePersistent(GetGameObject()); }
    void Start() final { Globals::SubscribeOnChangeVariable(StartSignal, {this, &ServiceController::OnSignal}); }
    void OnDestroy() final { Globals::UnsubscribeOnChangeVariable(StartSignal, {this, &ServiceController::OnSignal}); }

    void OnSignal(const Value& value, const Value& /*previous*/) {
        if (value == Value(true))
            RunInit();
    }

    static inline PerBoot<Ref<Self>> instance;
};

} // namespace Ostwick
