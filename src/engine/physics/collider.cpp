/*
 * Turns the settings of box, sphere and capsule colliders into shapes for the physics backend,
 * scaled and kept within physics limits, and registers the classes and their properties. A
 * collider enters the physics world when enabled and leaves it when disabled. Invalidate marks it
 * as changed and, while it is active, also marks the mass distribution of its body as stale.
 * PoseOn places a collider relative to its body, and Shape gives the form itself.
 */
#include "engine/physics/collider.h"

#include "engine/physics/bounded.h"
#include "engine/physics/physics_world.h"

namespace Zendra {
namespace {

using enum ColliderShape::Kind;

constexpr float minExtentMetres = 1e-4f;

// Mirrored scales give negative sizes, so the sign is dropped: -2 gives 2. Zero and NaN give the
// minimum of 0.0001, so no shape is entirely flat.
float Extent(float metres) {
    return std::max(BoundedAmount(std::abs(metres), MaxPhysicsMetres), minExtentMetres);
}

ColliderShape MakeShape(ColliderShape::Kind kind, Vector3 center, Vector3 extents, Quaternion rotation = {}) {
    return {
        kind, {Bounded(center, MaxPhysicsMetres), rotation}, {Extent(extents.x), Extent(extents.y), Extent(extents.z)}};
}

using Axis = CapsuleCollider::Axis;

const Registration registrations[] = {
    Class<PhysicsMaterial>("Zendra.PhysicsMaterial")
        .Field("friction", &PhysicsMaterial::friction)
        .Field("bounciness", &PhysicsMaterial::bounciness),
    Class<BoxCollider>("Zendra.BoxCollider")
        .StoredProperty("center", &BoxCollider::Center, &BoxCollider::SetCenter)
        .StoredProperty("size", &BoxCollider::Size, &BoxCollider::SetSize),
    Class<SphereCollider>("Zendra.SphereCollider")
        .StoredProperty("center", &SphereCollider::Center, &SphereCollider::SetCenter)
        .StoredProperty("radius", &SphereCollider::Radius, &SphereCollider::SetRadius),
    Enum<Axis>("Zendra.CapsuleCollider.Axis", {{"X", Axis::X}, {"Y", Axis::Y}, {"Z", Axis::Z}}),
    Class<CapsuleCollider>("Zendra.CapsuleCollider")
        .StoredProperty("center", &CapsuleCollider::Center, &CapsuleCollider::SetCenter)
        .StoredProperty("radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius)
        .StoredProperty("height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight)
        .StoredProperty("direction", &CapsuleCollider::Direction, &CapsuleCollider::SetDirection),
};

} // namespace

const Registration Collider::registered = Class<Collider>("Zendra.Collider")
                                              .StoredProperty("isTrigger", &Collider::IsTrigger, &Collider::SetTrigger)
                                              .Field("material", &Collider::material)
                                              .Field("contactOffset", &Collider::contactOffset)
                                              .Property("attachedRigidbody", &Collider::AttachedRigidbody);

bool Collider::IsTrigger() const {
    RequireAlive();
    return _isTrigger;
}

void Collider::SetTrigger(bool trigger) {
    Change(_isTrigger, trigger);
}

// Looks at the collider's own object first, then up through its parents. A disabled body is passed
// over, and one further up can take its place.
Ref<Rigidbody> Collider::AttachedRigidbody() const {
    for (const Transform* transform = GetTransform().Get(); transform; transform = transform->Parent().Get()) {
        if (Ref<Rigidbody> body = transform->GetComponent<Rigidbody>(); body && body->Enabled())
            return body;
    }
    return nullptr;
}

void Collider::OnEnable() {
    PhysicsWorld::Instance().Add(*this);
    Invalidate();
}

void Collider::OnDisable() {
    PhysicsWorld::Instance().Remove(*this);
}

void Collider::Invalidate() {
    _changed = true;
    if (const Ref<Rigidbody> body = IsActiveAndEnabled() ? AttachedRigidbody() : nullptr)
        body->_distributionIsStale = true;
}

BodyPose Collider::PoseOn(const Rigidbody& body) const {
    // From local values: world ones would round differently wherever the body is.
    const Transform* top = body.GetTransform().Get();
    BodyPose pose;
    // Climbs from the collider to just below the body. Each level scales the position before it
    // turns and shifts it: a collider at (1, 0, 0) under a node at (0, 3, 0) with scale 2 goes to
    // (2, 0, 0), then to (2, 3, 0). The body's own scale is applied at the end; its position and
    // rotation stay out.
    for (const Transform* at = GetTransform().Get(); at && at != top; at = at->Parent().Get()) {
        pose.position = Vector3::Scale(pose.position, at->LocalScale());
        pose = BodyPose{at->LocalPosition(), at->LocalRotation()} * pose;
    }
    return {Bounded(Vector3::Scale(pose.position, top->WorldScale()), MaxPhysicsMetres), pose.rotation};
}

ColliderShape BoxCollider::Shape(Vector3 scale) const {
    // Extents are half sizes, hence the division.
    return MakeShape(ColliderShape::Kind::Box, Vector3::Scale(_center, scale), Vector3::Scale(_size, scale) / 2);
}

ColliderShape SphereCollider::Shape(Vector3 scale) const {
    // A sphere stays round under uneven scale and takes the largest: a radius of 0.5 at scale (1,
    // -3, 2) becomes 1.5.
    const float radius = _radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return MakeShape(Sphere, Vector3::Scale(_center, scale), Vector3::One * radius);
}

ColliderShape CapsuleCollider::Shape(Vector3 scale) const {
    // The direction serves as an index below, so a stored value outside the enum is brought into
    // range.
    const int along = std::clamp(static_cast<int>(_direction), 0, 2);
    const float radius = Extent(_radius * std::max(std::abs(scale[(along + 1) % 3]), std::abs(scale[(along + 2) % 3])));
    Vector3 axis;
    axis[along] = 1;
    // The shape is built upright and turned to its axis. The half height is at least the radius:
    // with radius 0.5, a height of 2 gives 1, while a height of 0.5 gives 0.25, is raised to 0.5
    // and makes a sphere.
    return MakeShape(Capsule, Vector3::Scale(_center, scale),
                     {radius, std::max(Extent(_height * scale[along] / 2), radius), radius},
                     Quaternion::FromToRotation(Vector3::Up, axis));
}

} // namespace Zendra
