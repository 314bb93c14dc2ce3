/*
 * Works on whole objects: their active flag, the layers of a hierarchy, copying, child creation
 * and clean-up. The layer functions differ just in the test that they hand to one shared walk,
 * which decides by an object's current layer whether to move it. Child handling is delegated to
 * `TransformUtils`, and the layer is added here. Static registrations expose these functions,
 * together with those of `ObjectUtils`, under text names.
 */
#include "foundation/scene/game_object_utils.h"

namespace Quarnel::GameObjectUtils {
namespace {

// Walks transforms because an object has exactly one, so each object is visited once, the starting
// one included. `movesFrom` sees the layer as it was before the change.
template <class Predicate>
void MoveToLayer(const Ref<GameObject>& object, int layer, bool includeInactive, Predicate movesFrom) {
    for (const Ref<Transform>& part : object->GetComponentsInChildren<Transform>(includeInactive)) {
        if (GameObject& owner = *part->GetGameObject(); movesFrom(owner.Layer()))
            owner.SetLayer(layer);
    }
}

using Subject = const Ref<GameObject>&;

// Lambdas stand in where a default argument must be filled in or a template or overload must be
// pinned to one signature.
const Registration registered[] = {
    StaticClass("Quarnel.GameObjectUtils")
        .Method("GetActive", &GetActive)
        .Method("ChangeActive", &ChangeActive)
        .Method("InLayer", &InLayer)
        .Method("ChangeLayer", &ChangeLayer)
        .Method("ChangeLayerReverse", &ChangeLayerReverse)
        .Method("SetChildrenLayer", &SetChildrenLayer)
        .Method(
            "SetChildrenLayer", +[](Subject object, int layer, bool all) { SetChildrenLayer(object, layer, all); })
        .Method("Instantiate", &Instantiate)
        .Method("CloneTo", &CloneTo<GameObject>)
        .Method("CreateChild", &CreateChild)
        .Method("DestroyChildren", &DestroyChildren)
        .Method("ClearComponents", &ClearComponents)
        .Method("FindByName", &FindByName<const std::vector<Ref<GameObject>>&>)
        .Method("SendToReceiverOrSelf", &SendToReceiverOrSelf)
        .Method(
            "SendToReceiverOrSelf", +[](Subject object, Subject receiver,
                                        std::string_view name) { SendToReceiverOrSelf(object, receiver, name); }),
    StaticClass("Quarnel.ObjectUtils")
        .Method(
            "IsAssigned", +[](const Ref<Object>& object) { return ObjectUtils::IsAssigned(object); })
        .Method(
            "IsDestroyed", +[](const Ref<Object>& object) { return ObjectUtils::IsDestroyed(object); })
        .Method(
            "IsAlive", +[](const Ref<Object>& object) { return ObjectUtils::IsAlive(object); })
        .Method("IsNull", &ObjectUtils::IsNull<Value>)
        .Method("DestroySelf", &ObjectUtils::DestroySelf)
        .Method(
            "Clone", +[](const Ref<EngineObject>& source) { return ObjectUtils::Clone(source); })
        .Method(
            "Clone", +[](const Ref<EngineObject>& source, Vector3 position,
                         Quaternion rotation) { return ObjectUtils::Clone(source, position, rotation); }),
};

} // namespace

bool GetActive(const Ref<GameObject>& object) {
    return object && object->ActiveInHierarchy();
}

// Compares the object's own flag, not its state in the hierarchy. An object whose flag is on under
// an inactive parent gives false for `active` = true, though it is not active in the scene.
bool ChangeActive(const Ref<GameObject>& object, bool active) {
    if (object->ActiveSelf() == active)
        return false;
    object->SetActive(active);
    return true;
}

bool InLayer(const Ref<GameObject>& object, LayerMask mask) {
    return mask.Contains(object->Layer());
}

// With `from` 8 and `layer` 5, objects on 8 go to 5 and the rest stay; with `AnyLayer` all that
// are visited go to 5.
void ChangeLayer(const Ref<GameObject>& object, int from, int layer, bool includeInactive) {
    MoveToLayer(object, layer, includeInactive, [from](int current) { return from == AnyLayer || current == from; });
}

// `AnyLayer` has no special meaning here; it is compared like any other number.
void ChangeLayerReverse(const Ref<GameObject>& object, int from, int layer, bool includeInactive) {
    MoveToLayer(object, layer, includeInactive, [from](int current) { return current != from; });
}

void SetChildrenLayer(const Ref<GameObject>& object, int layer, bool includeInactive,
                      const std::vector<std::string>& withoutLayers) {
    LayerMask kept;
    // Merges the names into one mask, so the walk makes a single test per object however many
    // names were given.
    for (const std::string& name : withoutLayers)
        kept.value |= LayerMask::Named({name}).value;
    MoveToLayer(object, layer, includeInactive, [kept](int current) { return !kept.Contains(current); });
}

// A copy takes over the active flag of its source, so the source is switched off while it is
// cloned. That keeps the copy's components asleep until `beforeWake` has set them up. An active
// source is therefore briefly deactivated and activated again.
Ref<GameObject> Instantiate(Ref<GameObject> source, const Callback<Ref<GameObject>>& beforeWake) {
    const bool active = source->ActiveSelf();
    source->SetActive(false);
    Ref<GameObject> copy;
    try {
        copy = ObjectUtils::Clone(source);
        beforeWake(copy);
    } catch (...) {
        Destroy(copy);
        // The callback may have destroyed the source, so its flag is restored only if it is still
        // alive.
        if (source)
            source->SetActive(active);
        throw;
    }
    source->SetActive(active);
    // Here the copy wakes, after the callback has finished. The copy of an inactive source stays
    // inactive.
    copy->SetActive(active);
    return copy;
}

Ref<GameObject> CreateChild(const Ref<GameObject>& parent, std::string name) {
    // Read before anything is created, so that a failure on the parent leaves no stray object
    // behind.
    const int layer = parent->Layer();
    const Ref<GameObject> child = GameObject::Create(std::move(name));
    child->SetLayer(layer);
    TransformUtils::ResetPRS(child->GetTransform(), parent->GetTransform());
    return child;
}

void RecreateChild(const Ref<GameObject>& parent, Ref<GameObject>& child, std::string name) {
    // A destroyed child is passed on as null, which makes the call below create a new one without
    // trying to destroy the old.
    Ref<Transform> transform = child ? child->GetTransform() : nullptr;
    TransformUtils::RecreateChild(parent->GetTransform(), transform, std::move(name));
    child = transform->GetGameObject();
    // The transform version sets only name, parent and pose, so the layer has to be applied
    // afterwards.
    child->SetLayer(parent->Layer());
}

void DestroyChildren(const Ref<GameObject>& object) {
    TransformUtils::DestroyChildren(object->GetTransform());
}

void ClearComponents(const Ref<GameObject>& object) {
    // The transform is the first component and is dropped from the list. Of four components, those
    // at indexes 3, 2 and 1 are destroyed in that order.
    for (const Ref<Component>& component : object->Components() | std::views::drop(1) | std::views::reverse)
        Destroy(component);
}

void SendToReceiverOrSelf(const Ref<GameObject>& object, const Ref<GameObject>& receiver, std::string_view functionName,
                          const std::optional<Value>& argument) {
    if (!functionName.empty())
        (receiver ? receiver : object)->SendMessage(functionName, argument);
}

} // namespace Quarnel::GameObjectUtils
