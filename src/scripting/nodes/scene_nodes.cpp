/*
 * Works on scene objects: finds components and descendants, sets layers, copies objects, destroys
 * children, and reads or writes fields by name. Each node makes its ports in Definition and does
 * its work on "enter". Nodes with a result keep it in a member tied to an output port, so it stays
 * there until a later run replaces it. The two field nodes share InstanceField, which looks up the
 * member and rejects what does not count as an instance field.
 */
#include "scripting/nodes/general_node_library.h"

namespace Ostwick::VisualScripting {
namespace {

/// Finds a component by the name of its type, on "target" or also below it.
template <GameObject::Reach reach>
class ComponentSearchNode final : public Unit {
    void Definition() override {
        constexpr bool below = reach == GameObject::Reach::Children;
        // The port takes any engine object; the conversion to a GameObject comes only when the
        // node runs.
        auto target = ValueInput<Ref<EngineObject>>("target", nullptr);
        auto type = ValueInput<std::string>("type", "");
        // Only the search among children has this port. The other variant holds an empty handle,
        // and the "below &&" in the action keeps it from being read.
        auto includeInactive = below ? ValueInput<bool>("includeInactive", false) : ValueIn<bool>();
        ValueOutput("component", _component);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            const auto object = flow.GetValue(target).template As<Ref<GameObject>>();
            const std::string name = flow.Get(type);
            // An unknown name throws before _component is assigned, so the output keeps the result
            // of the run before.
            const Type* wanted = Type::Find(name);
            if (!wanted)
                throw ArgumentError(fmt::format("There is no type \"{}\".", name));
            _component = object->FindComponent(*wanted, reach, below && flow.Get(includeInactive));
        });
    }

    Ref<Component> _component;
};

using GetComponent = ComponentSearchNode<GameObject::Reach::Self>;
using GetComponentInChildren = ComponentSearchNode<GameObject::Reach::Children>;

// Without "withChildren" only the object itself changes and its children keep their layers.
class GameObjectSetLayerNode final : public Unit {
    void Definition() override {
        auto gameObject = ValueInput<Ref<GameObject>>("gameObject");
        auto layer = ValueInput<int>("layer", 0);
        auto withChildren = ValueInput<bool>("withChildren", false);
        Action("enter", "exit", [=](Flow& flow) {
            const Ref<GameObject> object = flow.Get(gameObject);
            const int number = flow.Get(layer);
            if (flow.Get(withChildren))
                SetLayerInHierarchy(object, number);
            else
                object->SetLayer(number);
        });
    }

    /// The object first, then each child's subtree in order.
    static void SetLayerInHierarchy(const Ref<GameObject>& object, int layer) {
        object->SetLayer(layer);
        // The recursion ends at objects without children. An object with two children, one of
        // which has a child of its own, takes four calls.
        for (const Ref<Transform>& child : object->GetTransform()->Children())
            SetLayerInHierarchy(child->GetGameObject(), layer);
    }
};

// A later run replaces the reference in _instance but does not destroy the earlier copy.
class GameObjectInstantiate final : public Unit {
    void Definition() override {
        auto target = ValueInput<Ref<GameObject>>("target", nullptr);
        auto parent = ValueInput<Ref<Transform>>("parent", nullptr);
        ValueOutput("instance", _instance);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            const Ref<GameObject> original = flow.Get(target);
            // "parent" is read only when something is connected to it; otherwise the copy is made
            // with a null parent.
            _instance = Instantiate(original, parent.IsConnected() ? flow.Get(parent) : nullptr);
        });
    }

    Ref<GameObject> _instance;
};

// Only the direct children are passed to Destroy, and the container itself stays.
class DestroyChildren final : public Unit {
    void Definition() override {
        auto container = ValueInput<Ref<Transform>>("container", nullptr);
        Action("enter", "exit", [=](Flow& flow) {
            // Declaring the parent in the loop header holds a reference to it for as long as its
            // children are walked.
            for (const Ref<Transform> parent = flow.Get(container); const Ref<Transform>& child : parent->Children())
                Destroy(child->GetGameObject());
        });
    }
};

/// The first descendant of that name, depth first.
class TransformFindInHierarchy final : public Unit {
    void Definition() override {
        auto target = SelfInput<Ref<Transform>>("target");
        auto name = ValueInput<std::string>("name", "");
        ValueOutput("child", _child);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            const Ref<Transform> parent = flow.Get(target);
            const std::string childName = flow.Get(name);
            _child = FindInHierarchy(parent, childName);
        });
    }

    // The parent itself is never compared. A child is tested before its own subtree, and that
    // subtree before the next child: if A has the children B and X, and B also has a child X, the
    // X below B is found.
    static Ref<Transform> FindInHierarchy(const Ref<Transform>& parent, const std::string& name) {
        for (const Ref<Transform>& child : parent->Children()) {
            if (Ref<Transform> found = child->Name() == name ? child : FindInHierarchy(child, name))
                return found;
        }
        // Finding nothing is no error: the null reaches _child and clears the result of an earlier
        // run.
        return nullptr;
    }

    Ref<Transform> _child;
};

// Gives the member for a field access on this object. None is rejected first, because the type is
// asked of the object next. Static members and accessors that store no field are refused with the
// same error as an unknown name.
const Member& InstanceField(const Value& object, std::string_view name) {
    if (object.IsNone())
        ThrowNullReference();
    const Member* member = object.GetType()->FindMember(name);
    // Some classes store a field through a pair of accessors.
    if (!member || member->isStatic || !(member->kind == Member::Kind::Field || member->isStored))
        throw NullReferenceError(fmt::format("{} has no field \"{}\".", object.GetType()->Name(), name));
    return *member;
}

class ReflectionGetValueFromFieldNode final : public Unit {
    void Definition() override {
        auto object = ValueInput<Value>("object", {});
        auto fieldName = ValueInput<std::string>("fieldName", "");
        ValueOutput("value_", _value);
        Action("enter", "exit", [=, this](Flow& flow) {
            const Value target = flow.Get(object);
            const std::string name = flow.Get(fieldName);
            // Only the lookup and the read are under Guard; the inputs are read outside it. If
            // either step throws, _value keeps its former content.
            Guard(flow, [&] { _value = InstanceField(target, name).Get(target); });
        });
    }

    Value _value;
};

class ReflectionSetValueToFieldNode final : public Unit {
    void Definition() override {
        auto object = ValueInput<Value>("object", {});
        auto fieldName = ValueInput<std::string>("fieldName", "");
        auto value = ValueInput<Value>("value", {});
        ValueOutput("object_", _object);
        Action("enter", "exit", [=, this](Flow& flow) {
            const Value target = flow.Get(object);
            const std::string name = flow.Get(fieldName);
            const Value written = flow.Get(value);
            Guard(flow, [&] {
                // The write comes first, so "object_" passes the object on only after the field
                // was set. A failed write leaves the former object there.
                InstanceField(target, name).Set(target, written);
                _object = target;
            });
        });
    }

    Value _object;
};

// The two component searches are one template, registered as separate nodes through their aliases.
const Registration registered[] = {
    GeneralNode<GetComponent>("Ostwick.VisualScripting.GetComponent"),
    GeneralNode<GetComponentInChildren>("Ostwick.VisualScripting.GetComponentInChildren"),
    GeneralNode<GameObjectSetLayerNode>("Ostwick.VisualScripting.GameObjectSetLayerNode"),
    GeneralNode<GameObjectInstantiate>("Ostwick.VisualScripting.GameObjectInstantiate"),
    GeneralNode<DestroyChildren>("Ostwick.VisualScripting.DestroyChildren"),
    GeneralNode<TransformFindInHierarchy>("Ostwick.VisualScripting.TransformFindInHierarchy"),
    GeneralNode<ReflectionGetValueFromFieldNode>("Ostwick.VisualScripting.ReflectionGetValueFromFieldNode"),
    GeneralNode<ReflectionSetValueToFieldNode>("Ostwick.VisualScripting.ReflectionSetValueToFieldNode"),
};

} // namespace
} // namespace Ostwick::VisualScripting
