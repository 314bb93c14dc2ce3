#pragma once

#include "engine/scene/engine_object.h"

namespace Zendra {

class Component;
class Scene;
class Transform;

/// A scene object: a transform and the components on it.
class GameObject final : public EngineObject {
public:
    /// An active root of the active scene. `transformType` picks a kind of transform other than the plain one.
    static Ref<GameObject> Create(std::string name = "New Game Object", const Type* transformType = nullptr);
    /// As `Create`, but outside the running scenes, where templates are: nothing on it wakes.
    static Ref<GameObject> CreateDormant(std::string name, const Type* transformType = nullptr);

    const Ref<Transform>& GetTransform() const;
    const Ref<Scene>& GetScene() const;
    /// A template, or a part of one.
    bool IsDormant() const;

    bool ActiveSelf() const;
    bool ActiveInHierarchy() const;
    /// Wakes, enables or disables the components below before it returns.
    void SetActive(bool active);

    int Layer() const;
    void SetLayer(int layer);
    const std::string& Tag() const;
    void SetTag(std::string tag);

    /// On an active object the component wakes before this returns.
    template <class T>
    Ref<T> AddComponent() {
        const Ref<T> component = New<T>();
        Attach(component);
        return component;
    }
    Ref<Component> AddComponent(const Type& type);
    /// Adds a component that was made with `New` and set up, so that it wakes with those settings.
    void Attach(const Ref<Component>& component);

    /// In order of adding, the transform first. Not to be walked across a callback.
    const std::vector<Ref<Component>>& Components() const;

    // A search goes by base class or interface: own components in order, then depth first (or upward). Without
    // `includeInactive` it passes over inactive objects, but not over disabled components; a downward search always
    // looks at the object that it starts from.
    enum class Reach { Self, Children, Parents };
    Ref<Component> FindComponent(const Type& type, Reach reach = Reach::Self, bool includeInactive = false) const;
    std::vector<Ref<Component>> FindComponents(const Type& type, Reach reach = Reach::Self,
                                               bool includeInactive = false) const;

    template <class T>
    Ref<T> GetComponent() const {
        return First<T>(Reach::Self, true);
    }
    template <class T>
    Ref<T> GetOrAddComponent() {
        const Ref<T> component = GetComponent<T>();
        return component ? component : AddComponent<T>();
    }
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const {
        return First<T>(Reach::Children, includeInactive);
    }
    template <class T>
    Ref<T> GetComponentInParent(bool includeInactive = false) const {
        return First<T>(Reach::Parents, includeInactive);
    }
    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        return Every<T>(Reach::Self, true);
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
        return Every<T>(Reach::Children, includeInactive);
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInParent(bool includeInactive = false) const {
        return Every<T>(Reach::Parents, includeInactive);
    }

    /// This object and all below it, depth first.
    std::vector<Ref<GameObject>> Hierarchy() const;

    /// Calls the registered method of that name on each component of an active object: with the argument where the
    /// method takes one, else without. Failures are logged. Returns whether any component had the method.
    bool SendMessage(std::string_view method, const std::optional<Value>& argument = std::nullopt) const;

private:
    friend class Component;
    friend class Scene;
    friend class Transform;
    template <class U, class... Args>
    friend Ref<U> New(Args&&...);

    GameObject();

    template <class T>
    Ref<T> First(Reach reach, bool includeInactive) const {
        return FindComponent(TypeOf<Ref<T>>(), reach, includeInactive).template As<T>();
    }
    template <class T>
    std::vector<Ref<T>> Every(Reach reach, bool includeInactive) const {
        std::vector<Ref<T>> found;
        for (const Ref<Component>& component : FindComponents(TypeOf<Ref<T>>(), reach, includeInactive))
            found.push_back(component.template As<T>());
        return found;
    }
    template <class Visit>
    bool Search(const Type& type, Reach reach, bool includeInactive, const Visit& visit) const;

    /// Brings the hierarchy's active flags up to date, all of them first, and then the components that they concern.
    static void RefreshActivity(std::span<const Ref<GameObject>> roots);
    void RefreshActivity();
    void UpdateActiveFlags(std::vector<Ref<Component>>& concerned);
    void Link(const Ref<Component>& component);
    void SetScene(const Ref<Scene>& scene);
    void DestroyNow() override;

    std::vector<Ref<Component>> _components;
    Ref<Transform> _transform;
    Ref<Scene> _scene;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroying = false;
};

} // namespace Zendra
