#pragma once

#include "foundation/scene/object_utils.h"
#include "foundation/scene/transform_utils.h"

namespace Quarnel::GameObjectUtils {

/// Alive and active in the hierarchy.
bool GetActive(const Ref<GameObject>& object);
/// Tells whether the object's own flag changed.
bool ChangeActive(const Ref<GameObject>& object, bool active);

bool InLayer(const Ref<GameObject>& object, LayerMask mask);
// These cover the object and all below it.
inline constexpr int AnyLayer = -1;
/// Moves those on the layer `from`, which may be `AnyLayer`.
void ChangeLayer(const Ref<GameObject>& object, int from, int layer, bool includeInactive);
/// Moves those on any layer but `from`.
void ChangeLayerReverse(const Ref<GameObject>& object, int from, int layer, bool includeInactive);
/// Moves all but those on one of the named layers.
void SetChildrenLayer(const Ref<GameObject>& object, int layer, bool includeInactive,
                      const std::vector<std::string>& withoutLayers = {});

/// `beforeWake` gets the copy while it is still inactive. When that fails, the copy is destroyed without waking.
Ref<GameObject> Instantiate(Ref<GameObject> source, const Callback<Ref<GameObject>>& beforeWake);

/// Copies an object, or that of a component, and resets the copy's pose under `parent`. It wakes as a root.
template <class T>
Ref<T> CloneTo(const Ref<T>& source, Ref<Transform> parent) {
    const Ref<T> copy = ObjectUtils::Clone(source);
    TransformUtils::ResetPRS(copy->GetTransform(), parent);
    return copy;
}

/// An empty object on the parent's layer, at its origin.
Ref<GameObject> CreateChild(const Ref<GameObject>& parent, std::string name);
/// Replaces `child` by an empty object on the parent's layer. An empty name takes the old child's, or else "child".
void RecreateChild(const Ref<GameObject>& parent, Ref<GameObject>& child, std::string name = {});
void DestroyChildren(const Ref<GameObject>& object);
/// Destroys all but the transform, the last first.
void ClearComponents(const Ref<GameObject>& object);

/// The first alive one of that name, ignoring case.
template <std::ranges::input_range Objects>
std::ranges::range_value_t<Objects> FindByName(Objects&& objects, std::string_view name) {
    for (const auto& object : objects) {
        if (object && Text::EqualsIgnoreCase(object->Name(), name))
            return object;
    }
    return nullptr;
}

/// Sends a message to `receiver` if that is alive, else to `object`. An empty name sends nothing.
void SendToReceiverOrSelf(const Ref<GameObject>& object, const Ref<GameObject>& receiver, std::string_view functionName,
                          const std::optional<Value>& argument = std::nullopt);

template <class T>
Ref<T> GetComponent(const Ref<GameObject>& object, bool add) {
    return add ? object->GetOrAddComponent<T>() : object->GetComponent<T>();
}

template <class T>
Ref<T> GetComponentInParent(const Ref<GameObject>& object, bool includeInactive) {
    return object->GetComponentInParent<T>(includeInactive);
}

/// The nearest, from the object itself upward, active or not.
template <class T>
Ref<T> GetParentComponent(const Ref<GameObject>& object) {
    return object->GetComponentInParent<T>(true);
}

/// The first of each level that has one, from the object itself upward.
template <class T>
LazySequence<Ref<T>> GetParentComponents(Ref<GameObject> object) {
    const auto walk = [](Ref<GameObject> start) -> Pass<Ref<T>> {
        for (Ref<Transform> level = start->GetTransform(); level; level = level->Parent()) {
            if (const Ref<T> component = level->GetComponent<T>())
                co_yield component;
        }
    };
    return LazySequence<Ref<T>>(walk, std::move(object));
}

template <class T>
Ref<T> GetInterfaceComponent(const Ref<GameObject>& object) {
    return object->GetComponent<T>();
}

template <class T>
std::vector<Ref<T>> GetInterfaceComponents(const Ref<GameObject>& object) {
    return object->GetComponents<T>();
}

/// Appends to `list`.
template <class T>
void GetMoreInterfaceComponents(const Ref<GameObject>& object, std::vector<Ref<T>>& list) {
    std::ranges::move(object->GetComponents<T>(), std::back_inserter(list));
}

/// Refills `list`.
template <class T>
void GetInterfaceComponents(const Ref<GameObject>& object, std::vector<Ref<T>>& list) {
    list = object->GetComponents<T>();
}

} // namespace Quarnel::GameObjectUtils
