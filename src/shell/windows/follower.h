#pragma once

#include "foundation/prelude.h"

namespace Quarnel::UI {

/// Relays the enabling, disabling and destruction of its object.
class OnEnableEvent final : public Scriptlet {
public:
    void RegisterCallbackOnEnable(const Callback<>& callback) { _onEnable += callback; }
    void RegisterCallbackOnDisable(const Callback<>& callback) { _onDisable += callback; }
    void RegisterCallbackOnDestroy(const Callback<>& callback) { _onDestroy += callback; }
    void UnregisterCallbackOnEnable(const Callback<>& callback) { _onEnable -= callback; }
    void UnregisterCallbackOnDisable(const Callback<>& callback) { _onDisable -= callback; }
    void UnregisterCallbackOnDestroy(const Callback<>& callback) { _onDestroy -= callback; }

private:
    static const Registration registered;

    void OnEnable() override { _onEnable(); }
    void OnDisable() override { _onDisable(); }
    void OnDestroy() override { _onDestroy(); }

    Callback<> _onEnable;
    Callback<> _onDisable;
    Callback<> _onDestroy;
};

/// Activates, deactivates and destroys its object along with another. It follows changes, not the present state.
class GameObjectFollowingAliveAndActiveStateOtherGameObject final : public Scriptlet {
public:
    const Ref<GameObject>& target() const { return _target; }
    /// An absent or destroyed object changes nothing.
    void SetTarget(Ref<GameObject> value);

private:
    static const Registration registered;

    void Awake() override { SetTarget(_target); }

    void OnTargetEnabled();
    void OnTargetDisabled();
    void OnTargetDestroyed();

    Ref<GameObject> _target;
    Ref<OnEnableEvent> _onEnableEvent;
};

using Follower = GameObjectFollowingAliveAndActiveStateOtherGameObject;

} // namespace Quarnel::UI
