#pragma once

#include "engine/core/matrix.h"
#include "engine/scene/component.h"

namespace Zendra {

/// An object's pose and its place in the hierarchy. World values are computed on demand and cached. Aligned to a
/// cache line, so that a transform spans as few of them as its size allows.
class alignas(64) Transform : public Component {
public:
    /// A deeper hierarchy is an error, so that walking one cannot exhaust the stack.
    static constexpr int MaxDepth = 512;

    Vector3 LocalPosition() const;
    void SetLocalPosition(Vector3 position);
    Quaternion LocalRotation() const;
    void SetLocalRotation(Quaternion rotation);
    Vector3 LocalEulerAngles() const { return LocalRotation().EulerAngles(); }
    void SetLocalEulerAngles(Vector3 angles) { SetLocalRotation(Quaternion::Euler(angles)); }
    Vector3 LocalScale() const;
    void SetLocalScale(Vector3 scale);

    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 angles) { SetRotation(Quaternion::Euler(angles)); }
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);
    /// The world scale along its own axes; exact unless a rotated child is scaled unevenly.
    Vector3 WorldScale() const;

    Vector3 Right() const { return Rotation() * Vector3::Right; }
    Vector3 Up() const { return Rotation() * Vector3::Up; }
    Vector3 Forward() const { return Rotation() * Vector3::Forward; }

    const Matrix4& LocalToWorld() const;
    Vector3 TransformPoint(Vector3 local) const { return LocalToWorld().MultiplyPoint(local); }
    Vector3 TransformVector(Vector3 local) const { return LocalToWorld().MultiplyVector(local); }
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    /// Along an axis of zero scale the answer is 0.
    Vector3 InverseTransformPoint(Vector3 world) const { return InverseTransformVector(world - Position()); }
    Vector3 InverseTransformVector(Vector3 world) const;
    Vector3 InverseTransformDirection(Vector3 world) const { return Rotation().Inverse() * world; }

    /// Turns about its own axes.
    void Rotate(Vector3 angles) { SetLocalRotation(LocalRotation() * Quaternion::Euler(angles)); }
    void LookAt(Vector3 point, Vector3 up = Vector3::Up);

    /// Differs from the last answer whenever the world pose may have changed since.
    uint32_t Revision() const;
    /// Changes whenever any transform gets another parent, so that what depends on the shape of the scene's
    /// hierarchies can tell when to look again.
    static uint64_t HierarchyRevision() { return hierarchyRevision; }

    /// Absent for a root.
    const Ref<Transform>& Parent() const;
    /// Becomes the last child, or a root for none. An object that is being destroyed stays where it is.
    void SetParent(Ref<Transform> parent, bool keepWorldPose = true);
    Ref<Transform> Root() const;
    /// True for `ancestor` itself too.
    bool IsChildOf(const Ref<Transform>& ancestor) const;

    /// Copy it before a loop that re-parents or calls out.
    const std::vector<Ref<Transform>>& Children() const;
    int ChildCount() const { return static_cast<int>(Children().size()); }
    Ref<Transform> GetChild(int index) const { return At(Children(), index); }
    /// By a path of names joined with "/"; the empty path is this transform. Absent when there is none.
    Ref<Transform> Find(std::string_view path) const;

    int SiblingIndex() const;
    /// An index beyond the siblings, a negative one too, makes it the last.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(-1); }

protected:
    // For a transform that derives its position from something else. Both are called on inactive objects too.
    /// The local or the world position was set.
    virtual void OnPositionSet() {}
    /// It has a new parent, and its local pose has been adjusted if the world pose is kept.
    virtual void OnReparented(bool /*keptWorldPose*/) {}
    /// Moves without calling `OnPositionSet`.
    void StoreLocalPosition(Vector3 position);

private:
    friend class GameObject;
    friend class Scene;

    static const Registration registered;
    static inline uint64_t hierarchyRevision = 0;

    void MoveUnder(Ref<Transform> parent) { SetParent(std::move(parent)); }
    void Invalidate();
    void Refresh() const;
    int Height() const;
    void RequireRoomUnder(const Transform& parent) const;
    /// Leaves its parent's children or its scene's roots.
    void Unlink();
    void NotifyChildrenChanged() const;
    void NotifyParentChanged() const;

    // Ordered by use: marking a hierarchy stale reads only the first line of these, and recomputing a world pose
    // the rest.
    /// When set, it is set on all below too.
    mutable bool _stale = true;
    std::vector<Ref<Transform>> _children;
    Ref<Transform> _parent;
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::One;
    mutable uint32_t _revision = 0;
    mutable Quaternion _rotation;
    mutable Matrix4 _localToWorld;
};

} // namespace Zendra
