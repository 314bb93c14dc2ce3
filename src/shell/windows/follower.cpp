/*
 * Ties the life and active state of one object to those of another. `SetTarget` puts an
 * `OnEnableEvent` on the target and subscribes three handlers to it; when the target is enabled,
 * disabled or destroyed, the relay calls them, and they do the same to the follower's own object.
 */
#include "shell/windows/follower.h"

namespace Quarnel::UI {

const Registration OnEnableEvent::registered =
    Class<OnEnableEvent>("Quarnel.UI.OnEnableEvent")
        .State("_onEnable", &OnEnableEvent::_onEnable)
        .State("_onDisable", &OnEnableEvent::_onDisable)
        .State("_onDestroy", &OnEnableEvent::_onDestroy)
        .Method("RegisterCallbackOnEnable", &OnEnableEvent::RegisterCallbackOnEnable)
        .Method("RegisterCallbackOnDisable", &OnEnableEvent::RegisterCallbackOnDisable)
        .Method("RegisterCallbackOnDestroy", &OnEnableEvent::RegisterCallbackOnDestroy)
        .Method("UnregisterCallbackOnEnable", &OnEnableEvent::UnregisterCallbackOnEnable)
        .Method("UnregisterCallbackOnDisable", &OnEnableEvent::UnregisterCallbackOnDisable)
        .Method("UnregisterCallbackOnDestroy", &OnEnableEvent::UnregisterCallbackOnDestroy);

const Registration Follower::registered =
    Class<Follower>("Quarnel.UI.GameObjectFollowingAliveAndActiveStateOtherGameObject")
        .Field("_target", &Follower::_target)
        .State("_onEnableEvent", &Follower::_onEnableEvent)
        .Property("target", &Follower::target)
        .Method("SetTarget", &Follower::SetTarget);

void Follower::SetTarget(Ref<GameObject> value) {
    // `Awake` passes the stored field through here too, so a follower without a target simply
    // waits for a later call.
    if (!value)
        return;
    const Callback<> enabled = {this, &Follower::OnTargetEnabled};
    const Callback<> disabled = {this, &Follower::OnTargetDisabled};
    const Callback<> destroyed = {this, &Follower::OnTargetDestroyed};
    // Leaves the previous relay first; otherwise the old target would go on switching this object.
    // Removal depends on the newly built callbacks comparing equal to those registered earlier.
    if (_onEnableEvent) {
        _onEnableEvent->UnregisterCallbackOnEnable(enabled);
        _onEnableEvent->UnregisterCallbackOnDisable(disabled);
        _onEnableEvent->UnregisterCallbackOnDestroy(destroyed);
    }
    _target = std::move(value);
    _onEnableEvent = _target->AddComponent<OnEnableEvent>();
    // Registered after the component is added, so an enabling during that step does not reach this
    // follower.
    _onEnableEvent->RegisterCallbackOnEnable(enabled);
    _onEnableEvent->RegisterCallbackOnDisable(disabled);
    _onEnableEvent->RegisterCallbackOnDestroy(destroyed);
}

void Follower::OnTargetEnabled() {
    // The relay keeps its callbacks when the follower goes first, so each handler checks that its
    // own object still exists.
    if (!IsDestroyed())
        GetGameObject()->SetActive(true);
}

void Follower::OnTargetDisabled() {
    if (!IsDestroyed())
        GetGameObject()->SetActive(false);
}

void Follower::OnTargetDestroyed() {
    if (!IsDestroyed())
        Destroy(GetGameObject());
}

} // namespace Quarnel::UI
