/*
 * Walks, sorts, destroys and recreates the children of a transform, and resets, copies or converts
 * poses. Walks come in two kinds: lazy sequences that follow the live hierarchy, and arrays taken
 * beforehand, which the sorting and destroying code uses because it alters the child list as it
 * goes. The pose functions build on each other, from position and rotation to scale to parent, and
 * return the transform for chaining. The `Change` family writes a value only if it differs enough
 * from the current one. Static registration exposes the functions under text names.
 */
#include "foundation/scene/transform_utils.h"

#include "foundation/collections/array_utils.h"
#include "foundation/math/math_utils.h"
#include "foundation/overload.h"
#include "foundation/scene/component_utils.h"

namespace Quarnel::TransformUtils {
namespace {

// Count and index refer to the live child list. If the caller detaches A from A, B, C during the
// walk, index 1 is then C and B is passed over; use `GetChildrenArray` when children may leave.
Pass<Ref<Transform>> WalkChildren(Ref<Transform> transform) {
    for (int i = 0; i < transform->ChildCount(); ++i)
        co_yield transform->GetChild(i);
}

// Starts at the parent, so the transform itself is not yielded, and ends above the root, where the
// parent is null.
Pass<Ref<Transform>> WalkParents(Ref<Transform> transform) {
    while ((transform = transform->Parent()))
        co_yield transform;
}

// Getter and setter must form a pair in the same space, or the comparison means nothing. A value
// within `delta` of the current one is not written, and the result is false.
bool Change(Transform& transform, Vector3 (Transform::*get)() const, void (Transform::*set)(Vector3), Vector3 value,
            float delta) {
    if (MathUtils::Near((transform.*get)(), value, delta))
        return false;
    (transform.*set)(value);
    return true;
}

using Subject = const Ref<Transform>&;

// `Overload` selects one of several functions of the same name; the lambdas supply default
// arguments, which function pointers do not carry.
const auto registered =
    StaticClass("Quarnel.TransformUtils")
        .Method("GetChildrenArray", &GetChildrenArray)
        .Method("ForEachChildren", &ForEachChildren)
        .Method("IsParentOf", &IsParentOf)
        .Method("GetPath", &GetPath)
        .Method(
            "GetPath", +[](Subject transform) { return GetPath(transform); })
        .Method("SortChildrenByName", &SortChildrenByName)
        .Method(
            "SortChildrenByName", +[](Subject transform) { SortChildrenByName(transform); })
        .Method("DestroyChildren", &DestroyChildren)
        .Method(
            "DestroyChildren", +[](Subject transform) { DestroyChildren(transform); })
        .Method("ResetPR", Overload<Subject>::Of(&ResetPR))
        .Method("ResetPR", Overload<Subject, Subject>::Of(&ResetPR))
        .Method("ResetPRS", Overload<Subject>::Of(&ResetPRS))
        .Method("ResetPRS", Overload<Subject, Subject>::Of(&ResetPRS))
        .Method("AssignPRFrom", &AssignPRFrom)
        .Method("AssignPRSFrom", &AssignPRSFrom)
        .Method("AssignFrom", &AssignFrom)
        .Method("InverseTransformScale", &InverseTransformScale)
        .Method("InverseRotation", &InverseRotation)
        .Method("InverseTransformEulerAngles", &InverseTransformEulerAngles)
        .Method("CopyLossyScale", &CopyLossyScale)
        .Method("ChangePosition", &ChangePosition)
        .Method(
            "ChangePosition", +[](Subject transform, Vector3 to) { return ChangePosition(transform, to); })
        .Method("ChangeLocalPosition", &ChangeLocalPosition)
        .Method(
            "ChangeLocalPosition", +[](Subject transform, Vector3 to) { return ChangeLocalPosition(transform, to); })
        .Method("ChangeAngles", &ChangeAngles)
        .Method("ChangeLocalAngles", &ChangeLocalAngles)
        .Method("ChangeLocalScale", &ChangeLocalScale)
        .Method("ChangeLocalScale", +[](Subject transform, Vector3 to) { return ChangeLocalScale(transform, to); });

} // namespace

LazySequence<Ref<Transform>> GetChildren(Ref<Transform> transform) {
    return LazySequence<Ref<Transform>>(&WalkChildren, std::move(transform));
}

// Appends, so what `list` already holds stays in front.
void GetChildren(const Ref<Transform>& transform, std::vector<Ref<Transform>>& list) {
    std::ranges::copy(transform->Children(), std::back_inserter(list));
}

std::vector<Ref<Transform>> GetChildrenArray(const Ref<Transform>& transform) {
    return transform->Children();
}

// Runs on the live walk, so an action that detaches its child makes the next one be passed over.
// An empty `action` fails only once there is a child to call it with.
void ForEachChildren(const Ref<Transform>& transform, const Callback<Ref<Transform>>& action) {
    for (const Ref<Transform>& child : GetChildren(transform))
        action.Required()(child);
}

LazySequence<Ref<Transform>> GetParents(Ref<Transform> transform) {
    return LazySequence<Ref<Transform>>(&WalkParents, std::move(transform));
}

bool IsParentOf(const Ref<Transform>& transform, const Ref<Transform>& other) {
    // The second test excludes the transform itself, which is not its own parent.
    return other->IsChildOf(transform) && other != transform;
}

// Builds the path from the end upward, leaving out `root`. For C under B under A, the path is
// "/A/B/C" with a null root and "/B/C" with root A. When `transform` is itself the root, the
// result is its own name, "/C". A root that is not among the parents is never met, so the path
// runs to the top.
std::string GetPath(const Ref<Transform>& transform, const Ref<Transform>& root) {
    std::string path = "/" + transform->Name();
    for (Ref<Transform> step = transform; step != root && (step = step->Parent()) && step != root;)
        path.insert(0, "/" + step->Name());
    return path;
}

void SortChildrenByName(const Ref<Transform>& transform, bool /*naturalCompare*/) {
    int index = 0;
    // The sorted array is separate from the child list, so moving siblings does not disturb the
    // loop. From C, A, B, placing A at 0 gives A, C, B, and placing B at 1 gives A, B, C.
    for (const Ref<Transform>& child : ArrayUtils::ToArraySorted(transform->Children(), &Transform::Name))
        child->SetSiblingIndex(index++);
}

// Loops over an array taken beforehand, since detaching shortens the live list. A child may have
// been destroyed since the array was taken, hence the test.
void DestroyChildren(const Ref<Transform>& transform, bool detach) {
    for (const Ref<Transform>& child : GetChildrenArray(transform)) {
        if (child)
            ComponentUtils::DestroyGameObject(child, detach);
    }
}

void RecreateChild(const Ref<Transform>& parent, Ref<Transform>& child, std::string name) {
    // Checked first, so that a dead parent fails before the old child is destroyed.
    parent->RequireAlive();
    if (child) {
        // The name has to be taken over while the old child is still at hand; with no old child
        // either, "child" is used below.
        if (name.empty())
            name = child->Name();
        ComponentUtils::DestroyGameObject(child);
    }
    child = GameObject::Create(name.empty() ? "child" : std::move(name))->GetTransform();
    ResetPRS(child, parent);
}

Ref<Transform> ResetPR(const Ref<Transform>& transform) {
    transform->SetLocalPosition(Vector3::Zero);
    transform->SetLocalRotation(Quaternion::Identity);
    return transform;
}

Ref<Transform> ResetPR(const Ref<Transform>& transform, const Ref<Transform>& parent) {
    // Reparenting keeps the world pose and so changes the local values. The reset must come after
    // it, or the transform would not end up at the parent's origin.
    transform->SetParent(parent);
    return ResetPR(transform);
}

Ref<Transform> ResetPRS(const Ref<Transform>& transform) {
    ResetPR(transform)->SetLocalScale(Vector3::One);
    return transform;
}

Ref<Transform> ResetPRS(const Ref<Transform>& transform, const Ref<Transform>& parent) {
    transform->SetParent(parent);
    return ResetPRS(transform);
}

Ref<Transform> AssignPRFrom(const Ref<Transform>& transform, const Ref<Transform>& from) {
    transform->SetPosition(from->Position());
    transform->SetRotation(from->Rotation());
    return transform;
}

// Position and rotation are copied in world space but the scale in local space, so under
// differently scaled parents the two can differ in world size.
Ref<Transform> AssignPRSFrom(const Ref<Transform>& transform, const Ref<Transform>& from) {
    AssignPRFrom(transform, from)->SetLocalScale(from->LocalScale());
    return transform;
}

Ref<Transform> AssignFrom(const Ref<Transform>& transform, const Ref<Transform>& from) {
    // Sharing the parent first gives the local scale copied below the same meaning for both
    // transforms.
    transform->SetParent(from->Parent());
    return AssignPRSFrom(transform, from);
}

// Divides axis by axis: a scale of (2, 2, 2) under a world scale of (4, 1, 2) becomes (0.5, 2, 1).
Vector3 InverseTransformScale(const Ref<Transform>& transform, Vector3 scale) {
    return Vector3::Scale(scale, MathUtils::InverseValues(transform->WorldScale()));
}

// The result, applied after the transform's own world rotation, gives `rotation` again.
Quaternion InverseRotation(const Ref<Transform>& transform, Quaternion rotation) {
    return transform->Rotation().Inverse() * rotation;
}

// Goes through quaternions because Euler angles cannot simply be subtracted axis by axis.
Vector3 InverseTransformEulerAngles(const Ref<Transform>& transform, Vector3 angles) {
    return InverseRotation(transform, Quaternion::Euler(angles)).EulerAngles();
}

void CopyLossyScale(const Ref<Transform>& target, const Ref<Transform>& source) {
    const Vector3 scale = source->WorldScale();
    // The parent's scale is divided out, not the target's own: a world scale of 6 under a parent
    // of 3 needs a local scale of 2. Without a parent, local and world scale are the same.
    target->SetLocalScale(target->Parent() ? InverseTransformScale(target->Parent(), scale) : scale);
}

bool ChangePosition(const Ref<Transform>& transform, Vector3 position, float delta) {
    return Change(*transform, &Transform::Position, &Transform::SetPosition, position, delta);
}

bool ChangeLocalPosition(const Ref<Transform>& transform, Vector3 position, float delta) {
    return Change(*transform, &Transform::LocalPosition, &Transform::SetLocalPosition, position, delta);
}

// Angles have no `delta` parameter, unlike positions and scale, and use `DefaultDelta`.
bool ChangeAngles(const Ref<Transform>& transform, Vector3 angles) {
    return Change(*transform, &Transform::EulerAngles, &Transform::SetEulerAngles, angles, DefaultDelta);
}

bool ChangeLocalAngles(const Ref<Transform>& transform, Vector3 angles) {
    return Change(*transform, &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles, angles, DefaultDelta);
}

bool ChangeLocalScale(const Ref<Transform>& transform, Vector3 scale, float delta) {
    return Change(*transform, &Transform::LocalScale, &Transform::SetLocalScale, scale, delta);
}

} // namespace Quarnel::TransformUtils
