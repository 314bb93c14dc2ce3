#pragma once

#include "foundation/prelude.h"

namespace Ostwick::ApplicationCore {

/// Tells when its object becomes active or inactive.
class OnEnableOnDisableObserver final : public Scriptlet {
public:
    Callback<> onEnable;
    Callback<> onDisable;

private:
    void OnEnable() override { onEnable(); }
    void OnDisable() override { onDisable(); }
};

/// Switches its object on and off with another one.
class GameObjectStateCopier final : public Scriptlet {
public:
    const Ref<GameObject>& Target() const { return _target; }
    /// Its own object stays as it is until the target next changes.
    void SetTarget(const Ref<GameObject>& target);

private:
    static const Registration registered;

    void OnDestroy() override { SetTarget(nullptr); }
    void OnTargetEnabled() { CopyState(true); }
    void OnTargetDisabled() { CopyState(false); }
    void CopyState(bool active);

    Ref<GameObject> _target;
};

} // namespace Ostwick::ApplicationCore
