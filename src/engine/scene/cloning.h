#pragma once

#include "engine/scene/transform.h"

namespace Zendra {

/// Where a copy goes.
struct Placement {
    /// Absent makes it a root of the active scene.
    Ref<Transform> parent;
    /// Under a parent: keep the source's world pose rather than its local one.
    bool keepWorldPose = false;
    /// A world position and rotation.
    std::optional<std::pair<Vector3, Quaternion>> pose;
};

/// Copies a scene object with all below it, the object of a component, or an asset. Stored members are copied, and
/// references into the source lead into the copy. The copy has the same name, and is placed before it wakes.
Ref<EngineObject> InstantiateObject(const Ref<EngineObject>& source, const Placement& placement);

template <class T>
Ref<T> Instantiate(const Ref<T>& source, Ref<Transform> parent = nullptr, bool keepWorldPose = false) {
    return InstantiateObject(source, {std::move(parent), keepWorldPose}).template As<T>();
}

template <class T>
Ref<T> Instantiate(const Ref<T>& source, Vector3 position, Quaternion rotation, Ref<Transform> parent = nullptr) {
    return InstantiateObject(source, {std::move(parent), false, {{position, rotation}}}).template As<T>();
}

/// A copy that is a dormant root.
Ref<GameObject> CloneDormant(const Ref<GameObject>& source);

/// Copies lists, records, JSON and plain objects with stored members, to any depth; engine objects stay shared.
Value DeepCopy(const Value& value);

} // namespace Zendra
