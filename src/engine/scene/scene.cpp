/*
 * Holds the scenes of one boot, moves root objects between them, and unloads them. `Open`
 * registers a scene and passes its roots to `Adopt`, which relinks them all before it refreshes
 * their activity. The persistent and dormant scenes stay outside the list of loaded ones, so a
 * `Single` load does not touch them. Once shutdown begins, the dormant scene stands in for the
 * active and the persistent one, and new objects stay asleep.
 */
#include "engine/scene/scene.h"

#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "engine/scene/transform.h"

#include <fmt/format.h>

namespace Zendra {
namespace {

struct World {
    std::vector<Ref<Scene>> loaded;
    Ref<Scene> active;
    Ref<Scene> persistent = New<Scene>("Persistent");
    Ref<Scene> dormant = New<Scene>("Dormant", true);
    bool ending = false;
};

PerBoot<World> world;

// Each pass destroys a copy of the root list, and the loop ends when the list is empty at the
// start or a pass leaves it unchanged. Roots that cannot be removed therefore do not keep it
// running.
void DestroyRoots(const Scene& scene) {
    const DestructionBatch batch;
    // Again while it helps: the calls of the destroyed may make new roots.
    for (std::vector<Ref<GameObject>> roots, before; (roots = scene.RootObjects()) != before; before = roots) {
        for (const Ref<GameObject>& root : roots) {
            // A callback of an earlier root may have destroyed this one or moved it to another
            // scene.
            if (root && root->GetScene() == &scene)
                DestroyImmediate(root);
        }
    }
}

const Registration registered[] = {
    Enum<LoadSceneMode>("Zendra.LoadSceneMode",
                        {{"Single", LoadSceneMode::Single}, {"Additive", LoadSceneMode::Additive}}),
    Class<Scene>("Zendra.Scene")
        .Property("name", &Scene::Name)
        .Property("isLoaded", &Scene::IsLoaded)
        .Method("RootObjects", &Scene::RootObjects),
    StaticClass("Zendra.SceneManager")
        .Property("activeScene", &SceneManager::ActiveScene, &SceneManager::SetActiveScene)
        .Method("MakePersistent", &SceneManager::MakePersistent),
};

} // namespace

void Scene::Adopt(std::span<const Ref<GameObject>> roots) {
    if (!IsLoaded())
        throw InvalidOperationError(fmt::format("The scene \"{}\" is not loaded.", _name));
    // All roots are checked before the first is moved, so a bad one leaves every object where it
    // was.
    for (const Ref<GameObject>& root : roots) {
        if (root->GetTransform()->Parent())
            throw ArgumentError(fmt::format("\"{}\" is not a root object.", root->Name()));
    }
    for (const Ref<GameObject>& root : roots) {
        if (root->_scene == this || root->_destroying)
            continue;
        // Unlinked while `_scene` still names the scene that it leaves.
        root->_transform->Unlink();
        root->SetScene(this);
        _roots.push_back(root);
    }
    // Reads the span again after the root lists have changed, so `roots` must not point into one
    // of them.
    GameObject::RefreshActivity(roots);
}

void Scene::Unload() {
    // Stops repeated calls, and also makes `IsRunning` false, so objects that arrive during the
    // unload stay inactive.
    if (std::exchange(_unloading, true))
        return;
    // Keeps the scene alive when its entry is erased from the list below.
    const Ref<Scene> self = this;
    DestroyRoots(*this);
    MarkDestroyed();
    std::erase(world->loaded, self);
}

Ref<Scene> SceneManager::ActiveScene() {
    if (world->ending)
        return world->dormant;
    // An unloaded scene tests false, so the choice falls to the earliest scene still loaded.
    // `Open` does not set the active scene for `Additive`, hence the assignment here.
    if (!world->active)
        world->active = world->loaded.empty() ? Open("Untitled", {}, LoadSceneMode::Additive) : world->loaded.front();
    return world->active;
}

void SceneManager::SetActiveScene(const Ref<Scene>& scene) {
    if (std::ranges::find(world->loaded, scene) == world->loaded.end())
        throw ArgumentError("Only a loaded scene can be the active one.");
    world->active = scene;
}

std::vector<Ref<Scene>> SceneManager::Scenes() {
    return world->loaded;
}

Ref<Scene> SceneManager::FindScene(std::string_view name) {
    const auto found = std::ranges::find(world->loaded, name, [](const Ref<Scene>& scene) { return scene->Name(); });
    return found == world->loaded.end() ? nullptr : *found;
}

Ref<Scene> SceneManager::PersistentScene() {
    return world->ending ? world->dormant : world->persistent;
}

Ref<Scene> SceneManager::DormantScene() {
    return world->dormant;
}

Ref<Scene> SceneManager::Open(std::string name, std::span<const Ref<GameObject>> roots, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        // `Scenes` returns a copy, which matters because `Unload` erases from the original list.
        for (const Ref<Scene>& old : Scenes())
            old->Unload();
    }
    const auto scene = New<Scene>(std::move(name));
    world->loaded.push_back(scene);
    // Done before `Adopt`, so that objects created by waking components land in the new scene.
    if (mode == LoadSceneMode::Single)
        world->active = scene;
    scene->Adopt(roots);
    return scene;
}

void SceneManager::MakePersistent(const Ref<GameObject>& object) {
    if (object->GetTransform()->Parent())
        Log::Warning(fmt::format("\"{}\" cannot survive scene loads: it is not a root object.", object->Name()),
                     object);
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): `object` may be an entry of the roots Adopt edits
    else if (const Ref<GameObject> root = object; !root->IsDormant())
        PersistentScene()->Adopt({&root, 1});
}

std::vector<Ref<GameObject>> SceneManager::RootObjects() {
    std::vector<Ref<GameObject>> roots;
    for (const Ref<Scene>& scene : world->loaded)
        std::ranges::move(scene->RootObjects(), std::back_inserter(roots));
    std::ranges::move(world->persistent->RootObjects(), std::back_inserter(roots));
    return roots;
}

// For "Track/Gate/Sign", an object at any depth named "Track" is sought, and "Gate/Sign" is looked
// up from its transform. Without a slash the whole path is the name.
Ref<GameObject> SceneManager::FindObject(std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view below = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (const Ref<GameObject>& root : RootObjects()) {
        for (const Ref<GameObject>& object : root->Hierarchy()) {
            const auto found = object->Name() == path.substr(0, slash) ? object->GetTransform()->Find(below) : nullptr;
            // An inactive match does not end the search; a later active one can still be returned.
            if (found && found->GetGameObject()->ActiveInHierarchy())
                return found->GetGameObject();
        }
    }
    return nullptr;
}

void SceneManager::DestroyEverything() {
    const DestructionBatch batch;
    // Set first, so that whatever the callbacks below create goes to the dormant scene.
    world->ending = true;
    // Takes the front afresh each time, as `Unload` removes it. The copied reference is needed
    // because that entry disappears during the call.
    while (!world->loaded.empty())
        Ref(world->loaded.front())->Unload();
    world->persistent->Unload();
    // Emptied but not unloaded: it must still accept objects, and `Adopt` throws for an unloaded
    // scene.
    DestroyRoots(*world->dormant);
    FlushDestruction();
}

} // namespace Zendra
