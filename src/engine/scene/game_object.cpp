/*
 * Builds scene objects, keeps their active flags in step with the transform tree, finds and
 * messages their components, and tears whole subtrees down. An object starts as a root of the
 * dormant scene, and `Create` then hands it to the active scene's `Adopt`. Changes of activity
 * settle the flags of the tree first and call the components afterwards, so a callback sees a
 * consistent hierarchy. Destruction marks the subtree, sends it through that same refresh, and
 * only then takes its links apart.
 */
#include "engine/scene/game_object.h"

#include "engine/core/log.h"
#include "engine/scene/layer_mask.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

#include <ranges>

#include <fmt/format.h>

namespace Zendra {
namespace {

// Lists each parent before its children. `DestroyNow` depends on that: it expects itself at the
// front and walks the list backwards to reach children first.
void AppendHierarchy(const GameObject& object, std::vector<Ref<GameObject>>& all) {
    all.emplace_back(const_cast<GameObject*>(&object));
    for (const Ref<Transform>& child : object.GetTransform()->Children())
        AppendHierarchy(*child->GetGameObject(), all);
}

/// Nothing in a template is ever active in the hierarchy, so there its own flag decides.
bool CountsAsActive(const GameObject& object) {
    return object.IsDormant() ? object.ActiveSelf() : object.ActiveInHierarchy();
}

/// A scene object stands for its components, and a component for its object and its neighbours.
std::optional<Value> ConvertAmongComponents(const Value& from, const Type& to) {
    const auto component = from.AsObject<Component>();
    const bool isSceneObject = component.IsAssigned() || from.Is<Ref<GameObject>>();
    // A class outside the `Object` tree is taken for an interface that some component may
    // implement, so it is searched for like a component type.
    const bool isInterface = to.Kind() == TypeKind::Class && !to.IsA<Object>();
    if (!isSceneObject || !(to.IsA<GameObject>() || to.IsA<Component>() || isInterface))
        return std::nullopt;
    if (from.IsNull())
        return Value();
    const Ref<GameObject> object = component ? component->GetGameObject() : from.AsObject<GameObject>();
    return to.IsA<GameObject>() ? Value(object) : Value(object->FindComponent(to));
}

const Conversion amongComponents(&ConvertAmongComponents);

const auto registered = Class<GameObject>("Zendra.GameObject")
                            .Property("transform", &GameObject::GetTransform)
                            .Property("activeSelf", &GameObject::ActiveSelf)
                            .Property("activeInHierarchy", &GameObject::ActiveInHierarchy)
                            .Property("layer", &GameObject::Layer, &GameObject::SetLayer)
                            .Property("tag", &GameObject::Tag, &GameObject::SetTag)
                            .Method("SetActive", &GameObject::SetActive)
                            .Method("Find", &SceneManager::FindObject);

} // namespace

GameObject::GameObject() = default;

// The transform is linked directly because `Attach` refuses transforms. Being first, it stays at
// the front of the component list.
Ref<GameObject> GameObject::CreateDormant(std::string name, const Type* transformType) {
    const Ref<Transform> transform = transformType ? transformType->Create().As<Ref<Transform>>() : New<Transform>();
    const auto object = New<GameObject>();
    object->SetName(std::move(name));
    object->_transform = transform;
    object->Link(transform);
    object->_scene = SceneManager::DormantScene();
    object->_scene->_roots.push_back(object);
    return object;
} // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks): the analyzer loses count of the Ref

Ref<GameObject> GameObject::Create(std::string name, const Type* transformType) {
    const Ref<GameObject> object = CreateDormant(std::move(name), transformType);
    // During shutdown the active scene is the dormant one. `Adopt` then finds the object already
    // there and leaves it asleep.
    SceneManager::ActiveScene()->Adopt({&object, 1});
    return object;
}

const Ref<Transform>& GameObject::GetTransform() const {
    RequireAlive();
    return _transform;
}

const Ref<Scene>& GameObject::GetScene() const {
    RequireAlive();
    return _scene;
}

bool GameObject::IsDormant() const {
    return GetScene()->_dormant;
}

bool GameObject::ActiveSelf() const {
    RequireAlive();
    return _activeSelf;
}

bool GameObject::ActiveInHierarchy() const {
    RequireAlive();
    return _activeInHierarchy;
}

void GameObject::SetActive(bool active) {
    RequireAlive();
    // Setting the same value again does nothing. Below an inactive parent the new value is stored,
    // but the hierarchy flag stays false and no component is called.
    if (std::exchange(_activeSelf, active) != active)
        RefreshActivity();
}

int GameObject::Layer() const {
    RequireAlive();
    return _layer;
}

void GameObject::SetLayer(int layer) {
    RequireAlive();
    if (!LayerMask::IsLayer(layer))
        throw RangeError(fmt::format("A layer is a number from 0 to 31, not {}.", layer));
    _layer = layer;
}

const std::string& GameObject::Tag() const {
    RequireAlive();
    return _tag;
}

void GameObject::SetTag(std::string tag) {
    RequireAlive();
    _tag = std::move(tag);
}

Ref<Component> GameObject::AddComponent(const Type& type) {
    // Checked before `Create`, so a wrong type never gets as far as making an instance.
    if (!type.IsA<Component>())
        throw ArgumentError(fmt::format("{} is not a component.", type.Name()));
    const auto component = type.Create().AsObject<Component>();
    Attach(component);
    return component;
}

void GameObject::Attach(const Ref<Component>& component) {
    RequireAlive();
    component->RequireAlive();
    if (component->_gameObject.IsAssigned())
        throw InvalidOperationError("The component is already on an object.");
    if (component.Is<Transform>())
        throw InvalidOperationError("An object gets its one transform when it is created.");
    // Linking comes first, so that the component already knows its object and can be found on it
    // when `Reconcile` runs.
    Link(component);
    component->Reconcile();
}

void GameObject::Link(const Ref<Component>& component) {
    component->_gameObject = this;
    // `Search` and `SendMessage` match against this stored type.
    component->_type = &component->GetType();
    _components.push_back(component);
}

const std::vector<Ref<Component>>& GameObject::Components() const {
    RequireAlive();
    return _components;
}

// `visit` returns true to end the search, and that true is passed up through every level of the
// recursion.
template <class Visit>
bool GameObject::Search(const Type& type, Reach reach, bool includeInactive, const Visit& visit) const {
    // Only an upward search tests activity here, since a downward one has tested each child before
    // entering it. An inactive object is skipped but the climb goes on: from an inactive child of
    // an active parent, the parent's components are still found.
    if (reach != Reach::Parents || includeInactive || CountsAsActive(*this)) {
        for (const Ref<Component>& component : Components()) {
            if (component->_type->IsA(type) && visit(component))
                return true;
        }
    }
    if (reach == Reach::Children) {
        for (const Ref<Transform>& child : _transform->Children()) {
            const GameObject& object = *child->GetGameObject();
            // Skipping an inactive child skips all that is below it. In a template the child's own
            // flag decides this.
            if ((includeInactive || CountsAsActive(object)) && object.Search(type, reach, includeInactive, visit))
                return true;
        }
    } else if (reach == Reach::Parents && _transform->Parent()) {
        return _transform->Parent()->GetGameObject()->Search(type, reach, includeInactive, visit);
    }
    return false;
}

Ref<Component> GameObject::FindComponent(const Type& type, Reach reach, bool includeInactive) const {
    Ref<Component> found;
    Search(type, reach, includeInactive, [&](const Ref<Component>& component) {
        found = component;
        return true;
    });
    return found;
}

std::vector<Ref<Component>> GameObject::FindComponents(const Type& type, Reach reach, bool includeInactive) const {
    std::vector<Ref<Component>> found;
    Search(type, reach, includeInactive, [&](const Ref<Component>& component) {
        found.push_back(component);
        return false;
    });
    return found;
}

std::vector<Ref<GameObject>> GameObject::Hierarchy() const {
    std::vector<Ref<GameObject>> all;
    AppendHierarchy(*this, all);
    return all;
}

// The conditional in the loop yields a copy of the list, or an empty one for an inactive object,
// so a called method may add or remove components without disturbing the walk.
bool GameObject::SendMessage(std::string_view method, const std::optional<Value>& argument) const {
    bool received = false;
    for (const Ref<Component>& component : ActiveInHierarchy() ? _components : std::vector<Ref<Component>>()) {
        const Member* member = argument ? component->_type->FindMethod(method, 1) : nullptr;
        if (!member)
            member = component->_type->FindMethod(method, 0);
        // An earlier call in this loop may have destroyed the component, which then tests false.
        if (!member || !component)
            continue;
        // Set before the call, so a method that fails still counts as received.
        received = true;
        // The length comes from the method that was found: with no parameters the span is empty,
        // and a given argument is dropped.
        Log::Guard(component,
                   [&] { member->Invoke(component, {argument ? &*argument : nullptr, member->parameters.size()}); });
    }
    return received;
}

// An object is active when its own flag is set, it is not being destroyed, and its parent is
// active or, for a root, its scene is running. With an inactive parent, an object whose own flag
// is true still gets false.
void GameObject::UpdateActiveFlags(std::vector<Ref<Component>>& concerned) {
    const Ref<Transform>& parent = _transform->_parent;
    const bool active =
        _activeSelf && !_destroying && (parent ? parent->_gameObject->_activeInHierarchy : _scene->IsRunning());
    // Children depend on this flag alone, so when it has not changed the subtree below needs no
    // visit.
    if (std::exchange(_activeInHierarchy, active) == active)
        return;
    concerned.insert(concerned.end(), _components.begin(), _components.end());
    for (const Ref<Transform>& child : _transform->_children)
        child->_gameObject->UpdateActiveFlags(concerned);
}

void GameObject::RefreshActivity(std::span<const Ref<GameObject>> roots) {
    std::vector<Ref<Component>> concerned;
    for (const Ref<GameObject>& root : roots)
        root->UpdateActiveFlags(concerned);
    // Works from the collected references, not from the tree, because waking or disabling a
    // component can change the tree.
    for (const Ref<Component>& component : concerned)
        component->Reconcile();
}

void GameObject::RefreshActivity() {
    // Gives the span something to point at, and holds the object through the callbacks.
    const Ref<GameObject> self = this;
    RefreshActivity({&self, 1});
}

void GameObject::SetScene(const Ref<Scene>& scene) {
    // Children share their parent's scene, so a match here means that the subtree is right too.
    // The scenes' root lists are left to the caller.
    if (_scene == scene)
        return;
    _scene = scene;
    for (const Ref<Transform>& child : _transform->_children)
        child->_gameObject->SetScene(scene);
}

void GameObject::DestroyNow() {
    std::vector<Ref<GameObject>> doomed = Hierarchy();
    // Marks each object and drops those that were marked already. If A has children B and C and B
    // is already on its way out, A and C remain, and B is left to the call that marked it.
    std::erase_if(doomed, [](const Ref<GameObject>& object) { return std::exchange(object->_destroying, true); });
    // When this object was marked before, it is no longer at the front, so a repeated call from a
    // callback ends here.
    if (doomed.empty() || doomed.front() != this)
        return;

    // The marks turn the active flags off, so the components are told of it while the tree is
    // still whole.
    RefreshActivity();
    for (const Ref<GameObject>& object : doomed) {
        for (const Ref<Component>& component : std::vector(object->_components))
            component->BeginDestruction();
    }
    // The calls above may have put new objects below the doomed ones.
    for (const Ref<GameObject>& object : Hierarchy()) {
        // Those destroyed meanwhile test false and the doomed are marked, which leaves just the
        // newcomers.
        if (object && !object->_destroying)
            DestroyImmediate(object);
    }

    // Fetched now because the loop clears `_transform`.
    const Ref<Transform> parent = _transform->_parent;
    // Backwards, so that children go before their parents.
    for (const Ref<GameObject>& object : doomed | std::views::reverse) {
        object->_transform->Unlink();
        // Children still listed here are cut loose, so that none keeps a parent that is gone.
        for (const Ref<Transform>& child : std::exchange(object->_transform->_children, {})) {
            child->_parent = nullptr;
            ++Transform::hierarchyRevision;
        }
        for (const Ref<Component>& component : std::exchange(object->_components, {}))
            component->EndDestruction();
        object->_transform = nullptr;
        object->_scene = nullptr;
        // From here on the public accessors throw, so this follows the last use of the object.
        object->FinishDestruction();
    }
    if (parent)
        parent->NotifyChildrenChanged();
}

} // namespace Zendra
