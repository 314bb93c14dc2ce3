/*
 * Yields the live root objects of the loaded scenes one at a time, through a coroutine wrapped in
 * a lazy sequence.
 */
#include "foundation/scene/scene_utils.h"

namespace Quarnel::SceneUtils {
namespace {

Pass<Ref<GameObject>> WalkRoots() {
    // The scene list is read anew at each step, because scenes may load or unload while the walk
    // is suspended.
    for (size_t i = 0; i < SceneManager::Scenes().size(); ++i) {
        for (const Ref<GameObject>& root : SceneManager::Scenes()[i]->RootObjects()) {
            if (root)
                co_yield root;
        }
    }
}

const auto registered =
    StaticClass("Quarnel.SceneUtils").Method("GetRootGameObjects", +[] { return ToVector(GetRootGameObjects()); });

} // namespace

LazySequence<Ref<GameObject>> GetRootGameObjects() {
    return LazySequence<Ref<GameObject>>(&WalkRoots);
}

} // namespace Quarnel::SceneUtils
