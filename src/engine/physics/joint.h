#pragma once

#include "engine/physics/rigidbody.h"

namespace Zendra {

class JointRows;

/// Pulls toward a target like a damped spring: newtons a metre, or newton metres a radian.
struct JointDrive {
    float spring = 0;
    float damper = 0;
    float maximumForce = Math::Infinity;
};

/// Metres or degrees from the rest pose. The default locks the axis.
struct JointRange {
    float min = 0;
    float max = 0;

    static constexpr JointRange Free() { return {-Math::Infinity, Math::Infinity}; }
};

struct JointMotor {
    /// Degrees a second.
    float targetVelocity = 0;
    /// The most torque that it gives; it may be infinite.
    float force = 0;
    /// It only speeds the body up, and never brakes it.
    bool freeSpin = false;

    bool operator==(const JointMotor&) const = default;
};

/// Holds the body on its object to another body, or to the world. It does nothing while either body is inactive.
/// Its rest pose is how the two lie in its first step, or when its connected body or an anchor is assigned.
class Joint : public Component {
public:
    /// Absent stands for the world.
    const Ref<Rigidbody>& ConnectedBody() const;
    void SetConnectedBody(Ref<Rigidbody> body);
    /// In the space of its object.
    Vector3 Anchor() const;
    void SetAnchor(Vector3 anchor);
    /// In the space of the connected body.
    Vector3 ConnectedAnchor() const;
    void SetConnectedAnchor(Vector3 anchor);

    /// Taking the rest pose also puts the connected anchor where the anchor is.
    bool autoConnectedAnchor = true;
    /// The two bodies collide with each other.
    bool enableCollision = false;
    /// The joint's own X and Y axes, in the space of its object.
    Vector3 axis = Vector3::Right;
    Vector3 secondaryAxis = Vector3::Up;

protected:
    void WakeBodies() const;

private:
    friend class PhysicsWorld;

    static const Registration registered;

    virtual void AddRows(JointRows& rows) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void ReleaseReferences() override { _connectedBody = nullptr; }

    void Reanchor();
    void TakeRestPose();
    Quaternion LocalAxes() const;

    Ref<Rigidbody> _connectedBody;
    Vector3 _anchor;
    Vector3 _connectedAnchor;
    /// The joint's axes at rest, in the space of the connected body.
    std::optional<Quaternion> _restAxes;
};

class FixedJoint final : public Joint {
    void AddRows(JointRows& rows) const override;
};

/// Lets its body turn about `axis`.
class HingeJoint final : public Joint {
public:
    JointMotor Motor() const;
    void SetMotor(JointMotor motor);
    bool UseMotor() const;
    void SetUseMotor(bool use);

    JointRange limits = JointRange::Free();
    /// Toward the rest pose.
    JointDrive spring;

private:
    void AddRows(JointRows& rows) const override;

    JointMotor _motor;
    bool _useMotor = false;
};

/// Locks, limits or frees each motion of its body along and about the joint's axes, and may drive it.
class ConfigurableJoint final : public Joint {
public:
    /// Where the drives take the anchor: from the connected anchor, along the joint's axes.
    Vector3 TargetPosition() const;
    void SetTargetPosition(Vector3 position);

    JointRange xMotion, yMotion, zMotion;
    JointRange angularXMotion, angularYMotion, angularZMotion;
    JointDrive xDrive, yDrive, zDrive;
    /// Toward the rest pose, about every axis that is not locked.
    JointDrive angularDrive;

private:
    void AddRows(JointRows& rows) const override;

    Vector3 _targetPosition;
};

} // namespace Zendra
