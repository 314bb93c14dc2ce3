#pragma once

#include "engine/physics/contact.h"
#include "engine/physics/rigidbody.h"

namespace Zendra {

class Mesh;
struct ColliderShape;

/// The values of two surfaces in contact multiply.
class PhysicsMaterial final : public Asset {
public:
    static constexpr float DefaultFriction = 0.6f;

    float friction = DefaultFriction;
    float bounciness = 0;
};

/// A shape that is solid or, as a trigger, only reports what is inside. Its sizes scale with its object.
class Collider : public Component {
public:
    bool IsTrigger() const;
    void SetTrigger(bool trigger);
    /// The nearest enabled body on its object or above it; absent for a static collider.
    Ref<Rigidbody> AttachedRigidbody() const;

    /// Absent acts as a default material.
    Ref<PhysicsMaterial> material;
    /// Two colliders count as touching when they are nearer than the sum of their offsets, up to 0.02.
    float contactOffset = 0.01f;

protected:
    template <class T>
    void Change(T& setting, T value) {
        RequireAlive();
        setting = std::move(value);
        Invalidate();
    }

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    static const Registration registered;

    virtual ColliderShape Shape(Vector3 scale) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override { Invalidate(); }

    /// Its shape or its body may have changed.
    void Invalidate();
    BodyPose PoseOn(const Rigidbody& body) const;

    bool _isTrigger = false;
    bool _changed = true;
};

class BoxCollider final : public Collider {
public:
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center) { Change(_center, center); }
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 size) { Change(_size, size); }

private:
    ColliderShape Shape(Vector3 scale) const override;

    Vector3 _center;
    Vector3 _size = Vector3::One;
};

class SphereCollider final : public Collider {
public:
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center) { Change(_center, center); }
    float Radius() const { return _radius; }
    void SetRadius(float radius) { Change(_radius, radius); }

private:
    ColliderShape Shape(Vector3 scale) const override;

    Vector3 _center;
    float _radius = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    enum class Axis { X, Y, Z };

    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center) { Change(_center, center); }
    float Radius() const { return _radius; }
    void SetRadius(float radius) { Change(_radius, radius); }
    /// From tip to tip.
    float Height() const { return _height; }
    void SetHeight(float height) { Change(_height, height); }
    Axis Direction() const { return _direction; }
    void SetDirection(Axis direction) { Change(_direction, direction); }

private:
    ColliderShape Shape(Vector3 scale) const override;

    Vector3 _center;
    float _radius = 0.5f;
    float _height = 2;
    Axis _direction = Axis::Y;
};

/// The triangles of a mesh; or their hull, when it is convex, a trigger or part of a body that physics moves.
class MeshCollider final : public Collider {
public:
    /// Without one it takes the mesh that its object shows.
    const Ref<Mesh>& SharedMesh() const { return _mesh; }
    void SetSharedMesh(Ref<Mesh> mesh) { Change(_mesh, std::move(mesh)); }
    bool IsConvex() const { return _convex; }
    void SetConvex(bool convex) { Change(_convex, convex); }

private:
    ColliderShape Shape(Vector3 scale) const override;

    Ref<Mesh> _mesh;
    bool _convex = false;
};

} // namespace Zendra
