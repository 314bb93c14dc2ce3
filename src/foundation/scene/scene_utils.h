#pragma once

#include "foundation/collections/lazy_sequence.h"

/// Walks over the loaded scenes. Several may run at once; what was destroyed since a walk listed it is passed over.
namespace Quarnel::SceneUtils {

/// Scene by scene, in order of loading. Objects that survive scene loads belong to none of them.
LazySequence<Ref<GameObject>> GetRootGameObjects();

/// Inactive objects included.
template <class T>
LazySequence<Ref<T>> FindSceneComponents() {
    return LazySequence<Ref<T>>([]() -> Pass<Ref<T>> {
        for (const Ref<GameObject>& root : GetRootGameObjects()) {
            for (const Ref<T>& component : root->GetComponentsInChildren<T>(true)) {
                if (component)
                    co_yield component;
            }
        }
    });
}

} // namespace Quarnel::SceneUtils
