/*
 * Makes the copier's own object active or inactive together with a target object. `SetTarget` puts
 * a pair of callbacks on an observer component of the target, and both of them end in `CopyState`.
 * `OnDestroy` sets an empty target, which takes the pair off again.
 */
#include "appcore/variables/game_object_state_copier.h"

namespace Ostwick::ApplicationCore {
namespace {

const auto registeredObserver = Class<OnEnableOnDisableObserver>("Ostwick.ApplicationCore.OnEnableOnDisableObserver")
                                    .State("onEnable", &OnEnableOnDisableObserver::onEnable)
                                    .State("onDisable", &OnEnableOnDisableObserver::onDisable);

} // namespace

const Registration GameObjectStateCopier::registered =
    Class<GameObjectStateCopier>("Ostwick.ApplicationCore.GameObjectStateCopier")
        .Field("_target", &GameObjectStateCopier::_target)
        .Property("target", &GameObjectStateCopier::Target, &GameObjectStateCopier::SetTarget);

void GameObjectStateCopier::SetTarget(const Ref<GameObject>& target) {
    // Built anew on each call, yet equal to the pair added earlier because object and method are
    // the same; that lets `-=` find it.
    const Callback<> enabled{this, &GameObjectStateCopier::OnTargetEnabled};
    const Callback<> disabled{this, &GameObjectStateCopier::OnTargetDisabled};
    if (const auto observer = _target ? _target->GetComponent<OnEnableOnDisableObserver>() : nullptr) {
        observer->onEnable -= enabled;
        observer->onDisable -= disabled;
    }
    // Replaced after the old hooks are gone, so setting the same target twice leaves one pair, not
    // two.
    _target = target;
    if (_target) {
        const auto observer = _target->GetOrAddComponent<OnEnableOnDisableObserver>();
        observer->onEnable += enabled;
        observer->onDisable += disabled;
    }
}

void GameObjectStateCopier::CopyState(bool active) {
    // A copier that never woke is destroyed without `OnDestroy`, and so stays hooked.
    if (!IsDestroyed())
        GetGameObject()->SetActive(active);
}

} // namespace Ostwick::ApplicationCore
