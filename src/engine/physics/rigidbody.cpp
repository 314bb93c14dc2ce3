/*
 * Holds the state of one body and turns calls from game code into changes that the next physics
 * step picks up. Instant pushes change the velocity directly, while lasting ones gather in an
 * acceleration that the step applies and then clears. The mass distribution is worked out from the
 * attached colliders when it is next asked for, after something has marked it stale. Values set by
 * hand for the centre and the inertia sit beside the computed ones and win over them. Setters and
 * pushes wake the body where the change can set it in motion.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/bounded.h"
#include "engine/physics/physics_world.h"

#include <fmt/format.h>

namespace Zendra {
namespace {

// Lower limits for a mass and for an inertia that is above 0, which keep their inverses within
// bounds.
constexpr float minMass = 1e-6f;
constexpr float minInertia = 1e-9f;

// The other modes, Force and Acceleration, act over the length of the next step.
bool ActsAtOnce(ForceMode mode) {
    return mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
}

// The other modes give the same change of motion to a light and a heavy body.
bool DependsOnMass(ForceMode mode) {
    return mode == ForceMode::Force || mode == ForceMode::Impulse;
}

/// Sums shapes of even density. Any but a sphere counts as the box around it.
class MassDistribution {
public:
    // Merges one shape into the running centre and spread, so no list of shapes is needed. Volumes
    // serve as weights; the mass comes in only in Inertia.
    void Add(const ColliderShape& shape, const BodyPose& pose) {
        const bool isSphere = shape.kind == ColliderShape::Kind::Sphere;
        const Vector3 extents = shape.extents;
        const float volume = extents.x * extents.y * extents.z * (isSphere ? Math::Pi * 4 / 3 : 8);
        // Flat shapes, with a volume of 0, and volumes that are infinite or not a number are left
        // out, as they would spoil the division below.
        if (shape.kind == ColliderShape::Kind::Empty || !std::isnormal(volume))
            return;
        _volume += volume;
        // The first shape gets a share of 1 and so replaces the zeros that the sums start with. A
        // second one of equal volume gets 0.5.
        const float share = volume / _volume;

        Vector3 spread;
        // The mean squared distance along an axis is a third of the squared half extent for a box,
        // and a fifth of the squared radius for a sphere. Summing over the three turned axes gives
        // the spread along the body's axes.
        for (const Vector3 axis : {Vector3::Right, Vector3::Up, Vector3::Forward})
            spread += Squares(pose.rotation * Vector3::Scale(axis, extents)) / (isSphere ? 5 : 3);
        // The last term is what the gap between the two centres adds: for equal shapes 2 apart, 4
        // * 0.5 * 0.5 = 1, as each lies 1 from the common centre. It needs the old centre, so the
        // centre moves only afterwards.
        _spread = Vector3::Lerp(_spread, spread, share) + Squares(pose.position - _center) * (share * (1 - share));
        _center = Vector3::Lerp(_center, pose.position, share);
    }

    Vector3 Center() const { return _center; }
    /// Without any shape, 1 about each axis.
    Vector3 Inertia(float mass) const {
        // The inertia about an axis comes from the spread along the other two. A cube with edges
        // of 1 has a spread of 1/12 each way, so 1/6 of its mass about each axis. Only these three
        // values are kept, with no coupling between axes.
        return _volume > 0 ? Vector3(_spread.y + _spread.z, _spread.x + _spread.z, _spread.x + _spread.y) * mass
                           : Vector3::One;
    }

private:
    static Vector3 Squares(Vector3 value) { return Vector3::Scale(value, value); }

    float _volume = 0;
    Vector3 _center;
    /// The mean squared distance from the centre along each axis.
    Vector3 _spread;
};

const Registration enums[] = {
    Enum<ForceMode>("Zendra.ForceMode", {{"Force", ForceMode::Force},
                                         {"Impulse", ForceMode::Impulse},
                                         {"VelocityChange", ForceMode::VelocityChange},
                                         {"Acceleration", ForceMode::Acceleration}}),
    Enum<BodyConstraints>("Zendra.BodyConstraints", {{"None", BodyConstraints::None},
                                                     {"FreezePositionX", BodyConstraints::FreezePositionX},
                                                     {"FreezePositionY", BodyConstraints::FreezePositionY},
                                                     {"FreezePositionZ", BodyConstraints::FreezePositionZ},
                                                     {"FreezeRotationX", BodyConstraints::FreezeRotationX},
                                                     {"FreezeRotationY", BodyConstraints::FreezeRotationY},
                                                     {"FreezeRotationZ", BodyConstraints::FreezeRotationZ}}),
    Enum<CollisionDetection>("Zendra.CollisionDetection", {{"Discrete", CollisionDetection::Discrete},
                                                           {"Continuous", CollisionDetection::Continuous}}),
};

} // namespace

// The fixed names store the optional values set by hand, which may be absent. The plain
// centerOfMass and inertiaTensor give the value in force, computed from the colliders if none was
// set.
const Registration Rigidbody::registered =
    Class<Rigidbody>("Zendra.Rigidbody")
        .StoredProperty("mass", &Rigidbody::Mass, &Rigidbody::SetMass)
        .StoredProperty("isKinematic", &Rigidbody::IsKinematic, &Rigidbody::SetKinematic)
        .StoredProperty("constraints", &Rigidbody::Constraints, &Rigidbody::SetConstraints)
        .StoredProperty("maxAngularVelocity", &Rigidbody::MaxAngularVelocity, &Rigidbody::SetMaxAngularVelocity)
        .StoredProperty("velocity", &Rigidbody::Velocity, &Rigidbody::SetVelocity)
        .StoredProperty("angularVelocity", &Rigidbody::AngularVelocity, &Rigidbody::SetAngularVelocity)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("linearDamping", &Rigidbody::linearDamping)
        .Field("angularDamping", &Rigidbody::angularDamping)
        .Field("collisionDetection", &Rigidbody::collisionDetection)
        .Field("solverIterations", &Rigidbody::solverIterations)
        .Field("solverVelocityIterations", &Rigidbody::solverVelocityIterations)
        .Field("fixedCenterOfMass", &Rigidbody::_centerOfMass)
        .Field("fixedInertiaTensor", &Rigidbody::_inertiaTensor)
        .Property("centerOfMass", &Rigidbody::CenterOfMass, &Rigidbody::SetCenterOfMass)
        .Property("worldCenterOfMass", &Rigidbody::WorldCenterOfMass)
        .Property("inertiaTensor", &Rigidbody::InertiaTensor, &Rigidbody::SetInertiaTensor)
        .Property("position", &Rigidbody::Position, &Rigidbody::SetPosition)
        .Property("rotation", &Rigidbody::Rotation, &Rigidbody::MoveRotation)
        .Method("ResetInertiaTensor", &Rigidbody::ResetInertiaTensor)
        .Method("GetPointVelocity", &Rigidbody::GetPointVelocity)
        .Method("AddForce", &Rigidbody::AddForce)
        .Method("AddRelativeForce", &Rigidbody::AddRelativeForce)
        .Method("AddTorque", &Rigidbody::AddTorque)
        .Method("AddForceAtPosition", &Rigidbody::AddForceAtPosition)
        .Method("AddExplosionForce", &Rigidbody::AddExplosionForce)
        .Method("IsSleeping", &Rigidbody::IsSleeping)
        .Method("Sleep", &Rigidbody::Sleep)
        .Method("WakeUp", &Rigidbody::WakeUp);

float Rigidbody::Mass() const {
    RequireAlive();
    return _mass;
}

void Rigidbody::SetMass(float kilograms) {
    RequireAlive();
    // Written this way round so that a mass that is not a number is refused too.
    if (!(kilograms > 0))
        throw RangeError(fmt::format("A mass must be above 0, not {}.", kilograms));
    _mass = std::clamp(kilograms, minMass, MaxPhysicsStrength);
    // The computed inertia has the mass multiplied into it.
    _distributionIsStale = true;
}

bool Rigidbody::IsKinematic() const {
    RequireAlive();
    return _kinematic;
}

void Rigidbody::SetKinematic(bool kinematic) {
    RequireAlive();
    if (std::exchange(_kinematic, kinematic) == kinematic)
        return;
    // Sleep takes over the present pose and clears speeds and gathered forces; WakeUp then lets
    // the body take part again. The other way round would leave it asleep.
    Sleep();
    WakeUp();
}

BodyConstraints Rigidbody::Constraints() const {
    RequireAlive();
    return _constraints;
}

void Rigidbody::SetConstraints(BodyConstraints constraints) {
    RequireAlive();
    // A sleeping body may be free to fall once an axis is released.
    if (std::exchange(_constraints, constraints) != constraints)
        WakeUp();
}

float Rigidbody::MaxAngularVelocity() const {
    RequireAlive();
    return _maxAngularVelocity;
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    RequireAlive();
    // The present spin is left alone; the next step applies the limit, both before and after
    // solving.
    _maxAngularVelocity = BoundedAmount(radiansPerSecond);
}

Vector3 Rigidbody::CenterOfMass() const {
    RefreshMassDistribution();
    return Bounded(_centerOfMass.value_or(_computedCenter), MaxPhysicsMetres);
}

// Nothing becomes stale here, because the computed centre is kept apart from this one.
void Rigidbody::SetCenterOfMass(Vector3 center) {
    if (Accepts(center, "centre of mass"))
        _centerOfMass = center;
}

// The centre is turned with the body but not scaled.
Vector3 Rigidbody::WorldCenterOfMass() const {
    return Position() + Rotation() * CenterOfMass();
}

Vector3 Rigidbody::InertiaTensor() const {
    RefreshMassDistribution();
    return _inertiaTensor.value_or(_computedInertia);
}

// A component that is not above 0 does not fail; InverseInertia makes it an axis about which
// torque has no effect.
void Rigidbody::SetInertiaTensor(Vector3 inertia) {
    RequireAlive();
    _inertiaTensor = inertia;
}

// The value computed from the colliders takes effect again.
void Rigidbody::ResetInertiaTensor() {
    RequireAlive();
    _inertiaTensor.reset();
}

BodyPose Rigidbody::InterpolatedPose() const {
    // If the transform has changed since physics last read or wrote it, code has moved the body,
    // and blending the old poses would hide that.
    if (_poseRevision != GetTransform()->Revision() || !IsActiveAndEnabled())
        return {Position(), Rotation()};
    const float fraction = Time::FixedStepFraction();
    // With 0.25 of a step gone, a body that went from 0 to 2 is shown at 0.5.
    return {Vector3::Lerp(_previousPose.position, _pose.position, fraction),
            Quaternion::Slerp(_previousPose.rotation, _pose.rotation, fraction)};
}

Vector3 Rigidbody::Velocity() const {
    RequireAlive();
    return _velocity;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    // A kinematic body moves only by its transform, so it keeps no velocity from here.
    if (!Accepts(velocity, "velocity") || _kinematic)
        return;
    _velocity = Bounded(velocity, MaxPhysicsSpeed);
    // Stopping a body that sleeps leaves it asleep.
    if (velocity != Vector3::Zero)
        WakeUp();
}

Vector3 Rigidbody::AngularVelocity() const {
    RequireAlive();
    return _angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
    if (!Accepts(velocity, "angular velocity") || _kinematic)
        return;
    // The body's own limit on spin is not applied here but in the step.
    _angularVelocity = Bounded(velocity, MaxPhysicsSpeed);
    if (velocity != Vector3::Zero)
        WakeUp();
}

// Spin adds to the speed with the distance from the centre of mass: at 2 radians per second about
// y, a point 3 along x gains 6 along negative z.
Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    return _velocity + Vector3::Cross(_angularVelocity, worldPoint - WorldCenterOfMass());
}

// A force of 10 on a mass of 2 adds 5 to the acceleration until the end of the next step; as an
// impulse it adds 5 to the velocity now. Frozen axes take nothing.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!Responds(force, "force"))
        return;
    const Vector3 change =
        Vector3::Scale(DependsOnMass(mode) ? force / _mass : force, FreeAxes(BodyConstraints::FreezePositionX));
    if (ActsAtOnce(mode))
        _velocity = Bounded(_velocity + change, MaxPhysicsSpeed);
    else
        _acceleration = Bounded(_acceleration + change, MaxPhysicsStrength);
}

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) {
    AddForce(Rotation() * localForce, mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!Responds(torque, "torque"))
        return;
    const Quaternion rotation = Rotation();
    // Either choice holds 0 for frozen axes, since InverseInertia masks them as well.
    const Vector3 response = DependsOnMass(mode) ? InverseInertia() : FreeAxes(BodyConstraints::FreezeRotationX);
    // Inertia and frozen axes belong to the body's own frame, so the torque is turned into it,
    // scaled there and turned back.
    const Vector3 change = rotation * Vector3::Scale(rotation.Inverse() * torque, response);
    if (ActsAtOnce(mode))
        _angularVelocity = Bounded(_angularVelocity + change, MaxPhysicsSpeed);
    else
        _angularAcceleration = Bounded(_angularAcceleration + change, MaxPhysicsStrength);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    // Both values are checked before anything is applied; a bad point would otherwise leave the
    // push without its torque.
    if (!Accepts(force, "force") || !Accepts(worldPoint, "point of force"))
        return;
    AddForce(force, mode);
    const Vector3 torque = Vector3::Cross(worldPoint - WorldCenterOfMass(), force);
    // AddTorque has no knowledge of the lever arm, so in the modes that ignore mass the torque is
    // multiplied by it and sent as Impulse or Force. The computed inertia grows with the mass too,
    // so the two cancel and heavy and light bodies of one shape spin alike.
    AddTorque(DependsOnMass(mode) ? torque : torque * _mass, ActsAtOnce(mode) ? ForceMode::Impulse : ForceMode::Force);
}

void Rigidbody::AddExplosionForce(float force, Vector3 origin, float radius, ForceMode mode) {
    const Vector3 away = WorldCenterOfMass() - origin;
    // The push falls off evenly with distance: at 4 from the origin with a radius of 10 it is 0.6
    // of the force. From the radius on it is 0, which does not even wake the body. A radius of 0
    // or less means no falloff.
    const float fade = radius > 0 ? Math::Clamp01(1 - away.Magnitude() / radius) : 1;
    // A body exactly at the origin has no direction away from it and is pushed up.
    AddForce((away == Vector3::Zero ? Vector3::Up : away.Normalized()) * (force * fade), mode);
}

bool Rigidbody::IsSleeping() const {
    RequireAlive();
    return _sleeping;
}

void Rigidbody::Sleep() {
    RequireAlive();
    // A move that came before must not wake it again.
    if (IsActiveAndEnabled())
        PhysicsWorld::ReadPose(*this);
    _sleeping = true;
    // Pushes that no step has used yet are dropped too, so the body wakes without any motion left
    // over.
    _velocity = _angularVelocity = _acceleration = _angularAcceleration = Vector3::Zero;
}

void Rigidbody::WakeUp() {
    RequireAlive();
    _sleeping = false;
    // The body must again rest for the full time before it can sleep.
    _secondsAtRest = 0;
}

// While it was off, colliders and transform may have changed unseen. Forgetting the revision makes
// the next ReadPose a first reading, which takes the pose without showing a move from the old one.
void Rigidbody::OnEnable() {
    _distributionIsStale = true;
    _poseRevision.reset();
    PhysicsWorld::Instance().Add(*this);
}

void Rigidbody::OnDisable() {
    // Forces still waiting are dropped, but the velocity stays for when the body is enabled again.
    _acceleration = _angularAcceleration = Vector3::Zero;
    WakeUp();
    PhysicsWorld::Instance().Remove(*this);
}

// Can be called from const getters, as it only renews computed values. The flag is cleared first,
// so repeated reads cost nothing until a change sets it again.
void Rigidbody::RefreshMassDistribution() const {
    RequireAlive();
    if (!std::exchange(_distributionIsStale, false))
        return;
    MassDistribution distribution;
    for (const Ref<Collider>& collider : GetComponentsInChildren<Collider>()) {
        // Triggers have no mass, and colliders below a nested body belong to that one.
        if (collider->Enabled() && !collider->IsTrigger() && collider->AttachedRigidbody() == this) {
            const ColliderShape shape = collider->Shape(collider->GetTransform()->WorldScale());
            distribution.Add(shape, collider->PoseOn(*this) * shape.offset);
        }
    }
    _computedCenter = distribution.Center();
    _computedInertia = distribution.Inertia(_mass);
}

Vector3 Rigidbody::InverseInertia() const {
    // An inertia of 0 or less, or one that is not a number, gives 0, which means that the axis
    // does not turn. Tiny ones are raised to the minimum, so the result is at most about 1e9.
    const auto invert = [](float inertia) { return inertia > 0 ? 1 / std::max(inertia, minInertia) : 0; };
    const Vector3 inertia = InertiaTensor();
    return Vector3::Scale({invert(inertia.x), invert(inertia.y), invert(inertia.z)},
                          FreeAxes(BodyConstraints::FreezeRotationX));
}

// Gives 1 for a free axis and 0 for a frozen one, to be multiplied into a vector. The flags for x,
// y and z must be neighbouring bits in that order, since the first is shifted to reach the others.
// With only FreezePositionY set, the position axes are (1, 0, 1).
Vector3 Rigidbody::FreeAxes(BodyConstraints firstAxis) const {
    const auto freedom = [&](int axis) {
        return static_cast<int>(_constraints) & (static_cast<int>(firstAxis) << axis) ? 0.0f : 1.0f;
    };
    return {freedom(0), freedom(1), freedom(2)};
}

// A bad value is logged and reported to the caller, which then drops the call; it does not throw.
bool Rigidbody::Accepts(Vector3 value, std::string_view what) const {
    RequireAlive();
    if (!value.IsFinite())
        Log::Error(fmt::format("The {} of \"{}\" cannot be {}.", what, Name(), value.ToString()), GetGameObject());
    return value.IsFinite();
}

// Wakes the body as a side effect, but only for a push that counts. A zero push, a kinematic body
// or one that is switched off returns false and changes nothing.
bool Rigidbody::Responds(Vector3 push, std::string_view what) {
    if (!Accepts(push, what) || push == Vector3::Zero || _kinematic || !Enabled() ||
        !GetGameObject()->ActiveInHierarchy())
        return false;
    WakeUp();
    return true;
}

} // namespace Zendra
