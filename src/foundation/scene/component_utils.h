#pragma once

#include "foundation/scene/game_object_utils.h"

namespace Zendra {
class ClipPlayer;
class ClipState;
} // namespace Zendra

namespace Quarnel::ComponentUtils {

using GameObjectUtils::FindByName;

/// Fills `reference` unless it is alive.
template <class T>
void GetComponentOnce(const Ref<Component>& component, Ref<T>& reference) {
    if (!reference)
        reference = component->GetComponent<T>();
}

/// On its own object, else on an active one above it, else on any below it.
template <class T>
Ref<T> GetComponentInHierarchy(const Ref<Component>& component) {
    if (Ref<T> own = component->GetComponent<T>())
        return own;
    if (Ref<T> above = component->GetComponentInParent<T>())
        return above;
    return component->GetComponentInChildren<T>(true);
}

template <class T>
Ref<T> GetComponentInParent(const Ref<Component>& component, bool includeInactive) {
    return component->GetComponentInParent<T>(includeInactive);
}

template <class T>
Ref<T> GetRootComponent(const Ref<Component>& component) {
    return component->GetTransform()->Root()->GetComponent<T>();
}

template <class T>
Ref<T> GetInterfaceComponent(const Ref<Component>& component) {
    return GameObjectUtils::GetInterfaceComponent<T>(component->GetGameObject());
}

template <class T>
std::vector<Ref<T>> GetInterfaceComponents(const Ref<Component>& component) {
    return GameObjectUtils::GetInterfaceComponents<T>(component->GetGameObject());
}

/// Copies the component's object; `beforeWake` gets the copy's T before anything on it wakes.
template <class T>
Ref<T> Instantiate(const Ref<T>& source, const std::type_identity_t<Callback<Ref<T>>>& beforeWake) {
    Ref<T> result;
    GameObjectUtils::Instantiate(source->GetGameObject(), [&](const Ref<GameObject>& copy) {
        result = copy->GetComponent<T>();
        beforeWake(result);
    });
    return result;
}

/// In the order of the clips.
std::vector<Ref<ClipState>> GetStates(const Ref<ClipPlayer>& animation);

/// Copies the public fields, then the writable public properties but "name" and "tag". `debug` logs each change.
void CopyComponentFrom(const Ref<Component>& to, const Ref<Component>& from, bool debug = false,
                       const std::vector<std::string>& ignore = {});

/// The object goes at the frame's end; a detached one leaves its parent at once, keeping its world pose.
void DestroyGameObject(const Ref<Component>& component, bool detach = true);

template <class T>
void DestroyGameObjectRef(Ref<T>& component) {
    DestroyGameObject(component);
    component = nullptr;
}

} // namespace Quarnel::ComponentUtils
