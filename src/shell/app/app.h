#pragma once

#include "shell/app/system_base.h"

/// The application shell: the persistent container, the enabled systems and the loading of the UI root.
namespace Quarnel::App {

using Systems = std::vector<Ref<SystemBase>>;

void Initialize();

/// The persistent object "App", made on first use.
Ref<GameObject> container();

/// Loads the UI root, once. A call made while it is loading ends at once; after a failure the next call loads again.
Task<> InitShared();

// For `SystemBase`.
void AddSystem(Ref<SystemBase> system);
void RemoveSystem(const Ref<SystemBase>& system);

Ref<SystemBase> GetSystem(const Type& type);

/// The T that was enabled first, or none.
template <std::derived_from<SystemBase> T>
Ref<T> GetSystem() {
    return GetSystem(TypeOf<Ref<T>>()).template As<T>();
}

/// Copies the template under `owner` and, from the next frame on, waits for its `Initialize`. None gives none.
template <std::derived_from<SystemBase> T>
Task<Ref<T>> CreateSystem(Ref<GameObject> owner, Ref<T> source) {
    if (!source)
        co_return nullptr;
    const Ref<T> system = Instantiate(source, owner->GetTransform());
    system->AutoStartDisable();
    co_await NextFrame();
    co_await system->Initialize();
    co_return system;
}

template <std::derived_from<SystemBase> T>
Task<Ref<T>> CreateSystem(Ref<T> source) {
    return CreateSystem<T>(container(), std::move(source));
}

/// Makes the system on a new object named after its type, and initializes it at once.
template <std::derived_from<SystemBase> T>
Task<Ref<T>> CreateSystem(Ref<GameObject> owner = container()) {
    const Ref<Transform> parent = owner->GetTransform();
    const Ref<GameObject> object = GameObject::Create(TypeOf<Ref<T>>().ShortName());
    object->GetTransform()->SetParent(parent);
    const Ref<T> system = object->AddComponent<T>();
    co_await system->Initialize();
    co_return system;
}

/// Creates them side by side and ends when all have: with the systems in the order of their templates, or with the
/// failure of the earliest that failed.
Task<Systems> CreateSystems(Ref<GameObject> owner, Systems sources);
Task<Systems> CreateSystems(Systems sources);

} // namespace Quarnel::App
