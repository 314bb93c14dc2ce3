/*
 * Copies scene objects, assets and plain values through the stored members that their types list.
 * For a hierarchy, Cloner first builds the whole dormant tree and notes the twin of each source
 * object in a map, then fills in the members, looking references up in that map. InstantiateObject
 * places the result and returns the twin of what it was given. A Cloner serves a single copy, as
 * its map is not cleared.
 */
#include "engine/scene/cloning.h"

#include "engine/json/json_value.h"
#include "engine/scene/scene.h"

#include <unordered_map>

namespace Zendra {
namespace {

class Cloner {
public:
    Ref<GameObject> CopyHierarchy(const Ref<GameObject>& source) {
        const Ref<GameObject> copy = Mirror(source, nullptr);
        try {
            for (const auto& [from, to] : _components)
                CopyMembers(from, to);
        } catch (...) {
            // Copying members runs getters, setters and listeners that may throw. The half-filled
            // copy is then destroyed, and the caller gets the error.
            DestroyImmediate(copy);
            throw;
        }
        return copy;
    }

    Ref<Object> CopyObject(const Ref<Object>& source) {
        const Ref<Object> copy = source->GetType().Create().AsObject();
        // Noted before the members are copied, so that an object that leads back to itself meets
        // this copy instead of being copied again without end.
        _copies[source] = copy;
        CopyMembers(source, copy);
        return copy;
    }

    Ref<Object> CopyOf(const Ref<Object>& source) const { return _copies.at(source); }

    Value Copy(const Value& value) {
        const Ref<Object> object = value.AsObject();
        if (!object)
            return value;
        if (const auto found = _copies.find(object); found != _copies.end())
            return found->second;
        // Must come after the lookup: engine objects inside the source have been swapped for their
        // twins by then, and only those outside it get here and stay shared.
        if (object.Is<EngineObject>())
            return value;

        // Lists and dictionaries are not in the map, so a cycle made of them alone would recurse
        // until the stack ran out. 256 levels pass and the next one throws. The throw leaves
        // _depth raised, which does not matter as the Cloner is given up with it.
        if (++_depth > maxDepth)
            throw StackOverflowError("The stored members are nested too deeply to be copied.");
        Value copy = CopyContents(object);
        --_depth;
        return copy;
    }

private:
    static constexpr int maxDepth = 256;

    /// Makes the objects and components, so that every reference has its counterpart before any member is copied.
    Ref<GameObject> Mirror(const Ref<GameObject>& source, const Ref<Transform>& parent) {
        const Transform& pose = *source->GetTransform();
        // Passing the transform's own type gives the copy the same kind of transform from the
        // start, so the loop below pairs it instead of adding a second one.
        const Ref<GameObject> copy = GameObject::CreateDormant(source->Name(), &pose.GetType());
        const Ref<Transform> transform = copy->GetTransform();
        copy->SetActive(source->ActiveSelf());
        copy->SetLayer(source->Layer());
        copy->SetTag(source->Tag());
        // Null for the root of the copy, which gets its parent later, in Place.
        transform->SetParent(parent, false);
        transform->SetLocalPosition(pose.LocalPosition());
        transform->SetLocalRotation(pose.LocalRotation());
        transform->SetLocalScale(pose.LocalScale());

        _copies[source] = copy;
        for (const Ref<Component>& component : source->Components()) {
            const Ref<Component> twin =
                component == &pose ? Ref<Component>(transform) : copy->AddComponent(component->GetType());
            _copies[component] = twin;
            _components.emplace_back(component, twin);
        }
        for (const Ref<Transform>& child : pose.Children())
            Mirror(child->GetGameObject(), transform);
        return copy;
    }

    // Expects two objects of the same type: `writing` is used under the test of `reading` because
    // both are listeners or neither is. The members are read only after OnAfterSerialize, so a
    // listener must still have them filled when it returns from there.
    void CopyMembers(const Ref<Object>& from, const Ref<Object>& to) {
        const auto reading = from.As<ISerializationListener>();
        const auto writing = to.As<ISerializationListener>();
        if (reading) {
            reading->OnBeforeSerialize();
            reading->OnAfterSerialize();
            writing->OnBeforeDeserialize();
        }
        const Value source = from;
        const Value target = to;
        for (const Member* member : from->GetType().StoredMembers())
            member->Set(target, Copy(member->Get(source)));
        if (writing)
            writing->OnAfterDeserialize();
    }

    // Containers copied here are not entered in the map, so a list that two members share becomes
    // two separate lists.
    Value CopyContents(const Ref<Object>& object) {
        if (const auto list = object.As<List>()) {
            std::vector<Value> items;
            items.reserve(list->Items().size());
            for (const Value& item : list->Items())
                items.push_back(Copy(item));
            return New<List>(list->ElementType(), std::move(items), list->IsArray());
        }
        if (const auto dictionary = object.As<Dictionary>()) {
            const auto copy = New<Dictionary>();
            for (const auto& [name, item] : dictionary->Entries())
                copy->Set(name, Copy(item));
            return copy;
        }
        if (const auto box = object.As<AnyBox>()) {
            const Ref<Object> copy = box->Copy();
            // Goes over the members of the duplicate once more, so that lists and objects nested
            // in the box are copied as well.
            CopyMembers(box, copy);
            return copy;
        }
        if (const auto json = object.As<JsonData>())
            return JsonNode(json).Clone();
        const Type& type = object->GetType();
        // A type that cannot be created, or has no stored members to carry over, is shared instead
        // of copied.
        return type.CanCreate() && !type.StoredMembers().empty() ? CopyObject(object) : object;
    }

    std::unordered_map<Ref<Object>, Ref<Object>> _copies;
    // In the order of the walk: an object's components come before those of its children.
    std::vector<std::pair<Ref<Component>, Ref<Component>>> _components;
    int _depth = 0;
};

void Place(const Ref<GameObject>& copy, const Transform& source, const Placement& placement) {
    const Ref<Transform> transform = copy->GetTransform();
    const Ref<Transform>& parent = placement.parent;
    const bool inWorld = !parent || placement.keepWorldPose;
    // The copy has only the source's local pose so far, which equals the world pose if the source
    // is a root. Otherwise the world pose is taken over: a source at local x = 1 under an
    // unturned, unscaled parent at x = 5 puts the copy at 6.
    if (inWorld && source.Parent()) {
        transform->SetPositionAndRotation(source.Position(), source.Rotation());
        transform->SetLocalScale(source.WorldScale());
    }
    // Without inWorld, SetParent keeps the local numbers, so the wanted world pose is first turned
    // into the parent's space. World x = 6 under a plain parent at x = 5 is stored as 1 and ends
    // up at 6 again.
    if (placement.pose) {
        const auto [position, rotation] = *placement.pose;
        transform->SetPositionAndRotation(inWorld ? position : parent->InverseTransformPoint(position),
                                          inWorld ? rotation : parent->Rotation().Inverse() * rotation);
    }
    if (parent)
        transform->SetParent(parent, inWorld);
    else
        SceneManager::ActiveScene()->Adopt({&copy, 1});
}

} // namespace

Ref<EngineObject> InstantiateObject(const Ref<EngineObject>& source, const Placement& placement) {
    if (!source.IsAssigned())
        throw ArgumentError("The object to instantiate is absent.");
    source->RequireAlive();
    Cloner cloner;
    if (source.Is<Asset>()) {
        const auto copy = cloner.CopyObject(source).As<EngineObject>();
        // The name is registered as a plain property, not a stored one, so CopyObject does not
        // bring it along.
        copy->SetName(source->Name());
        return copy;
    }

    const auto object = Value(source).As<Ref<GameObject>>();
    const Ref<GameObject> copy = cloner.CopyHierarchy(object);
    try {
        Place(copy, *object->GetTransform(), placement);
    } catch (...) {
        DestroyImmediate(copy);
        throw;
    }
    // For a component this is its twin on the copy, not the copied object.
    return cloner.CopyOf(source).As<EngineObject>();
}

Ref<GameObject> CloneDormant(const Ref<GameObject>& source) {
    return Cloner().CopyHierarchy(source);
}

Value DeepCopy(const Value& value) {
    return Cloner().Copy(value);
}

} // namespace Zendra
