#pragma once

#include "engine/scene/component.h"

#include <algorithm>

namespace Zendra {

enum class LoadSceneMode { Single, Additive };

/// A set of root objects that are loaded and unloaded together. A reference to an unloaded scene tests false.
class Scene final : public Object {
public:
    explicit Scene(std::string name, bool dormant = false) : _name(std::move(name)), _dormant(dormant) {}

    const std::string& Name() const { return _name; }
    bool IsLoaded() const { return !IsDestroyed(); }
    std::vector<Ref<GameObject>> RootObjects() const { return _roots; }
    std::string ToString() const override { return _name; }

    /// Moves root objects here. All of them are in place before the first one wakes.
    void Adopt(std::span<const Ref<GameObject>> roots);
    /// Destroys its objects at once.
    void Unload();

private:
    friend class GameObject;
    friend class Transform;

    bool IsRunning() const { return !_dormant && !_unloading; }

    std::string _name;
    std::vector<Ref<GameObject>> _roots;
    bool _dormant;
    bool _unloading = false;
};

namespace SceneManager {

/// Where new objects go. When no scene is loaded, an empty one is opened.
Ref<Scene> ActiveScene();
void SetActiveScene(const Ref<Scene>& scene);
/// In order of loading, without the two below.
std::vector<Ref<Scene>> Scenes();
/// Absent when none of that name is loaded.
Ref<Scene> FindScene(std::string_view name);
/// Holds the objects that survive scene loads.
Ref<Scene> PersistentScene();
/// Holds templates and objects under construction.
Ref<Scene> DormantScene();

/// Makes a scene of dormant roots and wakes them. `Single` unloads the others first and makes it the active one.
Ref<Scene> Open(std::string name, std::span<const Ref<GameObject>> roots, LoadSceneMode mode);

/// Lets a root object survive scene loads. For a child it only logs a warning.
void MakePersistent(const Ref<GameObject>& object);

/// The root objects of the loaded scenes, and then the persistent ones.
std::vector<Ref<GameObject>> RootObjects();
/// The first active object with that name, or with that path of names joined with "/".
Ref<GameObject> FindObject(std::string_view path);

template <class T>
std::vector<Ref<T>> FindComponents(bool includeInactive = false) {
    std::vector<Ref<T>> found;
    for (const Ref<GameObject>& root : RootObjects()) {
        if (includeInactive || root->ActiveInHierarchy())
            std::ranges::move(root->GetComponentsInChildren<T>(includeInactive), std::back_inserter(found));
    }
    return found;
}

/// The first of `FindComponents`, without walking the rest of the scene.
template <class T>
Ref<T> FindComponent(bool includeInactive = false) {
    for (const Ref<GameObject>& root : RootObjects()) {
        if (includeInactive || root->ActiveInHierarchy()) {
            if (Ref<T> found = root->GetComponentInChildren<T>(includeInactive))
                return found;
        }
    }
    return nullptr;
}

/// For shutdown: destroys every object. What is created from then on never wakes.
void DestroyEverything();

} // namespace SceneManager

/// A new persistent object that carries a T.
template <class T>
Ref<T> CreatePersistent(std::string name) {
    const Ref<GameObject> object = GameObject::Create(std::move(name));
    SceneManager::MakePersistent(object);
    return object->AddComponent<T>();
}

} // namespace Zendra
