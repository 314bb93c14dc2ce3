#pragma once

#include "foundation/collections/lazy_sequence.h"

namespace Quarnel::TransformUtils {

/// The child count is read again at every step.
LazySequence<Ref<Transform>> GetChildren(Ref<Transform> transform);
/// Appends to `list`.
void GetChildren(const Ref<Transform>& transform, std::vector<Ref<Transform>>& list);
std::vector<Ref<Transform>> GetChildrenArray(const Ref<Transform>& transform);
void ForEachChildren(const Ref<Transform>& transform, const Callback<Ref<Transform>>& action);
/// From the parent upward.
LazySequence<Ref<Transform>> GetParents(Ref<Transform> transform);
/// False for the transform itself.
bool IsParentOf(const Ref<Transform>& transform, const Ref<Transform>& other);
/// Such as "/Track/Start/Camera"; it begins below `root` when that is an ancestor.
std::string GetPath(const Ref<Transform>& transform, const Ref<Transform>& root = nullptr);

/// In dictionary order, whatever the flag.
void SortChildrenByName(const Ref<Transform>& transform, bool naturalCompare = false);
/// Detached children leave at once; the others stay listed until the frame's end.
void DestroyChildren(const Ref<Transform>& transform, bool detach = true);
/// Replaces `child` by an empty object. An empty name takes the old child's, or else "child".
void RecreateChild(const Ref<Transform>& parent, Ref<Transform>& child, std::string name = {});

// P, R and S are position, rotation and scale. These return `transform`.
Ref<Transform> ResetPR(const Ref<Transform>& transform);
Ref<Transform> ResetPR(const Ref<Transform>& transform, const Ref<Transform>& parent);
Ref<Transform> ResetPRS(const Ref<Transform>& transform);
Ref<Transform> ResetPRS(const Ref<Transform>& transform, const Ref<Transform>& parent);
/// The world position and rotation.
Ref<Transform> AssignPRFrom(const Ref<Transform>& transform, const Ref<Transform>& from);
/// The local scale too.
Ref<Transform> AssignPRSFrom(const Ref<Transform>& transform, const Ref<Transform>& from);
/// The parent too.
Ref<Transform> AssignFrom(const Ref<Transform>& transform, const Ref<Transform>& from);

// From world space into that of `transform`.
/// An axis of zero scale gives 0.
Vector3 InverseTransformScale(const Ref<Transform>& transform, Vector3 scale);
Quaternion InverseRotation(const Ref<Transform>& transform, Quaternion rotation);
Vector3 InverseTransformEulerAngles(const Ref<Transform>& transform, Vector3 angles);
/// Gives `target` the world scale of `source`.
void CopyLossyScale(const Ref<Transform>& target, const Ref<Transform>& source);

// These set a value whose components differ by more than `delta` in all, and tell whether they did.
inline constexpr float DefaultDelta = 0.001f;
bool ChangePosition(const Ref<Transform>& transform, Vector3 position, float delta = DefaultDelta);
bool ChangeLocalPosition(const Ref<Transform>& transform, Vector3 position, float delta = DefaultDelta);
bool ChangeAngles(const Ref<Transform>& transform, Vector3 angles);
bool ChangeLocalAngles(const Ref<Transform>& transform, Vector3 angles);
bool ChangeLocalScale(const Ref<Transform>& transform, Vector3 scale, float delta = DefaultDelta);

} // namespace Quarnel::TransformUtils
