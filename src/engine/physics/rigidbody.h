#pragma once

#include "engine/physics/body_pose.h"
#include "engine/scene/transform.h"

namespace Zendra {

/// Forces and accelerations act over the next step; impulses and velocity changes act at once.
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

/// Bits. Positions are frozen along the world's axes, rotations about the body's own.
enum class BodyConstraints {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
};

constexpr BodyConstraints operator|(BodyConstraints a, BodyConstraints b) {
    // NOLINTNEXTLINE(clang-analyzer-optin.core.EnumCastOutOfRange): a set of flags names no single one
    return static_cast<BodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}

/// `Continuous` keeps a fast body from passing through colliders that do not move.
enum class CollisionDetection { Discrete, Continuous };

/// Lets physics move its object, with the colliders on it and below it. Its pose is its transform's: moving that from
/// code carries the bodies nested under it. Angular velocities are in radians a second about the world's axes.
/// A value that is not finite is refused with a logged error.
class Rigidbody final : public Component {
public:
    float Mass() const;
    void SetMass(float kilograms);
    /// A kinematic body moves only by its transform. It has no velocity and takes no forces.
    bool IsKinematic() const;
    void SetKinematic(bool kinematic);
    BodyConstraints Constraints() const;
    void SetConstraints(BodyConstraints constraints);
    float MaxAngularVelocity() const;
    void SetMaxAngularVelocity(float radiansPerSecond);

    /// From the object's origin along its axes, unscaled. Computed from the colliders until it is set.
    Vector3 CenterOfMass() const;
    void SetCenterOfMass(Vector3 center);
    Vector3 WorldCenterOfMass() const;
    /// About its own axes; computed from the colliders until it is set. Infinity, or 0, locks an axis.
    Vector3 InertiaTensor() const;
    void SetInertiaTensor(Vector3 inertia);
    void ResetInertiaTensor();

    Vector3 Position() const { return GetTransform()->Position(); }
    void SetPosition(Vector3 position) { GetTransform()->SetPosition(position); }
    Quaternion Rotation() const { return GetTransform()->Rotation(); }
    /// Turns it at once and leaves its velocities alone.
    void MoveRotation(Quaternion rotation) { GetTransform()->SetRotation(rotation); }
    /// Where to show it in this frame: between its poses after the last two steps, or where code has put it since.
    BodyPose InterpolatedPose() const;

    // Velocities are kept while it is inactive.
    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    // These wake it, unless they are zero. An inactive body ignores them.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    /// Pushes its centre of mass away from `origin`, fading to nothing at `radius`; a radius of 0 does not fade.
    void AddExplosionForce(float force, Vector3 origin, float radius, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    /// Stops it until it is woken, pushed, moved, or touched by a body that is awake.
    void Sleep();
    void WakeUp();

    bool useGravity = true;
    /// The share of its velocity that it loses in a second.
    float linearDamping = 0;
    float angularDamping = 0.05f;
    CollisionDetection collisionDetection = CollisionDetection::Continuous;
    /// The solver makes at least this many passes while the body is awake.
    int solverIterations = 6;
    int solverVelocityIterations = 1;

private:
    friend class Collider;
    friend class PhysicsWorld;

    static const Registration registered;

    void OnEnable() override;
    void OnDisable() override;

    void RefreshMassDistribution() const;
    /// Zero for what is locked.
    Vector3 InverseInertia() const;
    Vector3 FreeAxes(BodyConstraints firstAxis) const;
    bool Accepts(Vector3 value, std::string_view what) const;
    bool Responds(Vector3 push, std::string_view what);

    float _mass = 1;
    bool _kinematic = false;
    BodyConstraints _constraints = BodyConstraints::None;
    float _maxAngularVelocity = 7;
    std::optional<Vector3> _centerOfMass;
    std::optional<Vector3> _inertiaTensor;

    mutable Vector3 _computedCenter;
    mutable Vector3 _computedInertia;
    mutable bool _distributionIsStale = true;

    Vector3 _velocity;
    Vector3 _angularVelocity;
    Vector3 _acceleration;
    Vector3 _angularAcceleration;
    bool _sleeping = false;
    float _secondsAtRest = 0;

    BodyPose _pose;
    BodyPose _lastStepPose;
    /// What it is shown moving from; inside a step, where it began.
    BodyPose _previousPose;
    /// The transform's revision when it last agreed with `_pose`.
    std::optional<uint32_t> _poseRevision;
    /// Its place among the moving bodies of a substep.
    int _index = -1;
};

} // namespace Zendra
