#include "appcore/variables/variables_storage_center.h"

#include "appcore/variables/game_object_state_copier.h"

namespace Ostwick::ApplicationCore {
namespace {

/// Publishes its object under a key, by default the object's name, for as long as it lives.
class SetGameObjectToVariablesStorageCenterComponent final : public Scriptlet {
    static const Registration registered;

    void Awake() override {
        if (_key.empty())
            _key = Name();
        VariablesStorageCenter::SetVariable(_key, GetGameObject());
    }

    void OnDestroy() override {
        // A later publisher may have taken the key.
        if (VariablesStorageCenter::GetGameObject(_key) == GetGameObject())
            VariablesStorageCenter::RemoveGameObject(_key);
    }

    std::string _key;
};

const Registration SetGameObjectToVariablesStorageCenterComponent::registered =
    Class<SetGameObjectToVariablesStorageCenterComponent>(
        "Ostwick.ApplicationCore.SetGameObjectToVariablesStorageCenterComponent")
        .Field("_key", &SetGameObjectToVariablesStorageCenterComponent::_key);

/// Waits for the object published under a key, by default its own object's name, and has the state copier follow it.
class GetOrWaitAddVariableGameObjectAndSetHisToTargetInStateCopierComponent final : public Scriptlet {
    using Self = GetOrWaitAddVariableGameObjectAndSetHisToTargetInStateCopierComponent;

    static const Registration registered;

    void Awake() override {
        if (_key.empty())
            _key = Name();
        _stopWaiting = VariablesStorageCenter::GetOrWaitAddVariable(_key, {this, &Self::Follow});
    }

    void OnDestroy() override { _stopWaiting(); }

    void Follow(const Value& value) { GetComponent<GameObjectStateCopier>()->SetTarget(value.AsObject<GameObject>()); }

    std::string _key;
    VariableStore::Withdrawal _stopWaiting;
};

const Registration GetOrWaitAddVariableGameObjectAndSetHisToTargetInStateCopierComponent::registered =
    Class<Self>("Ostwick.ApplicationCore.GetOrWaitAddVariableGameObjectAndSetHisToTargetInStateCopierComponent")
        .Field("_key", &Self::_key);

const auto registeredStore = VariablesStorageCenter::Register("Ostwick.ApplicationCore.VariablesStorageCenter")
                                 .Method("StaticInitialize", &VariablesStorageCenter::StaticInitialize);

} // namespace
} // namespace Ostwick::ApplicationCore
