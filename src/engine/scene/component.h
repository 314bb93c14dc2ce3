#pragma once

#include "engine/scene/game_object.h"

namespace Zendra {

/// A part of a scene object. A failure of any call below is logged, and the engine goes on.
class Component : public EngineObject {
public:
    const Ref<GameObject>& GetGameObject() const;
    const Ref<Transform>& GetTransform() const { return GetGameObject()->GetTransform(); }
    /// The name of its object.
    const std::string& Name() const final { return GetGameObject()->Name(); }
    void SetName(std::string name) final { GetGameObject()->SetName(std::move(name)); }

    bool Enabled() const;
    void SetEnabled(bool enabled);
    /// Between `OnEnable` and `OnDisable`.
    bool IsActiveAndEnabled() const { return _live; }
    /// `Awake` has begun.
    bool HasWoken() const { return _woken; }

    template <class T>
    Ref<T> GetComponent() const {
        return GetGameObject()->GetComponent<T>();
    }
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const {
        return GetGameObject()->GetComponentInChildren<T>(includeInactive);
    }
    template <class T>
    Ref<T> GetComponentInParent(bool includeInactive = false) const {
        return GetGameObject()->GetComponentInParent<T>(includeInactive);
    }
    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        return GetGameObject()->GetComponents<T>();
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
        return GetGameObject()->GetComponentsInChildren<T>(includeInactive);
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInParent(bool includeInactive = false) const {
        return GetGameObject()->GetComponentsInParent<T>(includeInactive);
    }

protected:
    /// Once, when its object is first active, also if the component is disabled. The whole scene or copy is linked
    /// and its fields are set by then, but other components may not have woken yet.
    virtual void Awake() {}
    virtual void OnEnable() {}
    /// Once, before its first frame call.
    virtual void Start() {}
    virtual void OnDisable() {}
    /// After `OnDisable`, and only if it woke.
    virtual void OnDestroy() {}

    // These reach woken components of active objects, enabled or not.
    /// The parent of its object, or of an object above it, changed.
    virtual void OnTransformParentChanged() {}
    /// A direct child came, left or changed its place in the order.
    virtual void OnTransformChildrenChanged() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class ComponentCalls;
    friend class GameObject;
    friend class Scriptlet;
    friend class Transform;

    // Override these freely. They are private because they take the component off their list, so that a frame pays
    // only for the calls that are overridden.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();

    /// Its object is inactive, or it is being destroyed.
    virtual void OnHalted() {}

    /// Makes the calls that lead from the state it was last told of to the present one.
    void Reconcile();
    void Call(void (Component::*method)());
    bool ReceivesMessages() const { return _woken && !_destroying && _gameObject->_activeInHierarchy; }
    void DestroyNow() override;
    void BeginDestruction();
    void EndDestruction();

    Ref<GameObject> _gameObject;
    const Type* _type = nullptr;
    bool _enabled = true;
    bool _woken = false;
    bool _waking = false;
    bool _live = false;
    bool _started = false;
    bool _destroying = false;
    /// One bit for each kind of frame call: those that it may override, and the lists that it is on.
    uint8_t _wantedCalls = 0xFF;
    uint8_t _listedCalls = 0;
};

/// Delivers the engine's calls to the components.
class ComponentCalls {
public:
    enum Kind { Start, FixedUpdate, Update, LateUpdate, KindCount };

    static void Run(Kind kind);
    static void ApplicationPause(bool paused);
    static void ApplicationQuit();

private:
    friend class Component;

    static void Enlist(Component& component);
    static void RunList(Kind kind);
};

} // namespace Zendra
