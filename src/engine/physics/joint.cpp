/*
 * Holds the state of the joints and states, as rows for the solver, what each kind asks of its six
 * motions. A change to the connected body or an anchor goes through Reanchor(), which takes a new
 * rest pose and wakes the bodies; a change to a motor or target only wakes them. AddRows() then
 * passes locks, limits, drives and motors to JointRows, which measures the motions from the rest
 * pose.
 */
#include "engine/physics/joint.h"

#include "engine/physics/joint_rows.h"
#include "engine/physics/physics_world.h"

namespace Zendra {
namespace {

using enum JointRows::Motion;

// Reads the short form of a range: 30 becomes [-30, 30], and [-10, 45] is taken as it stands. A
// list needs exactly two numbers in rising order, though they may be equal, which locks the motion
// at that value. Anything else throws.
JointRange ReadRange(const Value& literal) {
    if (literal == Value("Free"))
        return JointRange::Free();
    if (literal == Value("Locked"))
        return {};
    if (literal.IsNumber())
        return {-literal.As<float>(), literal.As<float>()};
    if (literal.AsObject<List>()) {
        if (const auto ends = literal.As<std::vector<float>>(); ends.size() == 2 && ends[0] <= ends[1])
            return {ends[0], ends[1]};
    }
    throw ArgumentError(R"(Expected "Locked", "Free", a limit for both ways, or [min, max].)");
}

const Registration registrations[] = {
    Class<JointDrive>("Zendra.JointDrive")
        .Field("spring", &JointDrive::spring)
        .Field("damper", &JointDrive::damper)
        .Field("maximumForce", &JointDrive::maximumForce),
    Class<JointRange>("Zendra.JointRange")
        .Field("min", &JointRange::min)
        .Field("max", &JointRange::max)
        .ShortForm(&ReadRange),
    Class<JointMotor>("Zendra.JointMotor")
        .Field("targetVelocity", &JointMotor::targetVelocity)
        .Field("force", &JointMotor::force)
        .Field("freeSpin", &JointMotor::freeSpin),
    Class<FixedJoint>("Zendra.FixedJoint"),
    Class<HingeJoint>("Zendra.HingeJoint")
        .StoredProperty("motor", &HingeJoint::Motor, &HingeJoint::SetMotor)
        .StoredProperty("useMotor", &HingeJoint::UseMotor, &HingeJoint::SetUseMotor)
        .Field("limits", &HingeJoint::limits)
        .Field("spring", &HingeJoint::spring),
    Class<ConfigurableJoint>("Zendra.ConfigurableJoint")
        .StoredProperty("targetPosition", &ConfigurableJoint::TargetPosition, &ConfigurableJoint::SetTargetPosition)
        .Field("xMotion", &ConfigurableJoint::xMotion)
        .Field("yMotion", &ConfigurableJoint::yMotion)
        .Field("zMotion", &ConfigurableJoint::zMotion)
        .Field("angularXMotion", &ConfigurableJoint::angularXMotion)
        .Field("angularYMotion", &ConfigurableJoint::angularYMotion)
        .Field("angularZMotion", &ConfigurableJoint::angularZMotion)
        .Field("xDrive", &ConfigurableJoint::xDrive)
        .Field("yDrive", &ConfigurableJoint::yDrive)
        .Field("zDrive", &ConfigurableJoint::zDrive)
        .Field("angularDrive", &ConfigurableJoint::angularDrive),
};

} // namespace

const Registration Joint::registered =
    Class<Joint>("Zendra.Joint")
        .StoredProperty("connectedBody", &Joint::ConnectedBody, &Joint::SetConnectedBody)
        .StoredProperty("anchor", &Joint::Anchor, &Joint::SetAnchor)
        .StoredProperty("connectedAnchor", &Joint::ConnectedAnchor, &Joint::SetConnectedAnchor)
        .Field("autoConnectedAnchor", &Joint::autoConnectedAnchor)
        .Field("enableCollision", &Joint::enableCollision)
        .Field("axis", &Joint::axis)
        .Field("secondaryAxis", &Joint::secondaryAxis);

const Ref<Rigidbody>& Joint::ConnectedBody() const {
    RequireAlive();
    return _connectedBody;
}

void Joint::SetConnectedBody(Ref<Rigidbody> body) {
    RequireAlive();
    // Wakes the body that is about to be let go, which Reanchor() can no longer reach; that call
    // wakes the new one.
    WakeBodies();
    _connectedBody = std::move(body);
    Reanchor();
}

Vector3 Joint::Anchor() const {
    RequireAlive();
    return _anchor;
}

void Joint::SetAnchor(Vector3 anchor) {
    _anchor = anchor;
    Reanchor();
}

Vector3 Joint::ConnectedAnchor() const {
    RequireAlive();
    return _connectedAnchor;
}

// On an active joint with `autoConnectedAnchor` set, Reanchor() at once replaces this value with
// the place of the joint's own anchor. Clear that field first to keep an offset between the two.
void Joint::SetConnectedAnchor(Vector3 anchor) {
    _connectedAnchor = anchor;
    Reanchor();
}

// An inactive joint wakes nothing, as it holds neither body.
void Joint::WakeBodies() const {
    if (!IsActiveAndEnabled())
        return;
    for (const Ref<Rigidbody>& body : {GetComponent<Rigidbody>(), _connectedBody}) {
        if (body)
            body->WakeUp();
    }
}

void Joint::OnEnable() {
    PhysicsWorld::Instance().Add(*this);
}

void Joint::OnDisable() {
    PhysicsWorld::Instance().Remove(*this);
}

// Drops the old rest pose and, on an active joint, takes the new one from how the bodies lie now.
// On an inactive joint `_restAxes` stays empty, which marks the pose as still to be taken.
void Joint::Reanchor() {
    RequireAlive();
    _restAxes.reset();
    if (IsActiveAndEnabled())
        TakeRestPose();
    WakeBodies();
}

void Joint::TakeRestPose() {
    const Vector3 anchor = GetTransform()->TransformPoint(_anchor);
    const Quaternion axes = GetTransform()->Rotation() * LocalAxes();
    // Kept relative to the connected body, so that the rest pose turns with it. If that body and
    // the joint's axes are both turned by 90 degrees about Y, the result is no rotation at all.
    // Without a body, the axes and the connected anchor are in world space.
    _restAxes = _connectedBody ? _connectedBody->Rotation().Inverse() * axes : axes;
    if (autoConnectedAnchor)
        _connectedAnchor = _connectedBody ? _connectedBody->GetTransform()->InverseTransformPoint(anchor) : anchor;
}

// Builds a right-angled frame whose X is exactly `axis`; `secondaryAxis` only picks the plane in
// which Y lies. With axis (1, 0, 0) and secondary (1, 1, 0), forward comes out as (0, 0, 1) and Y
// as (0, 1, 0). Parallel axes span no plane, so then just the shortest turn to `axis` is used.
Quaternion Joint::LocalAxes() const {
    if (!axis.IsFinite() || !secondaryAxis.IsFinite())
        return Quaternion::Identity;
    const Vector3 forward = Vector3::Cross(axis.Normalized(), secondaryAxis.Normalized()).Normalized();
    return forward == Vector3::Zero ? Quaternion::FromToRotation(Vector3::Right, axis)
                                    : Quaternion::LookRotation(forward, Vector3::Cross(forward, axis));
}

void FixedJoint::AddRows(JointRows& rows) const {
    // The empty range has min equal to max, which Limit() turns into one row that pulls both ways,
    // so a fixed joint adds six.
    for (const auto motion : {AboutX, AboutY, AboutZ, AlongX, AlongY, AlongZ})
        rows.Limit(motion, {});
}

JointMotor HingeJoint::Motor() const {
    RequireAlive();
    return _motor;
}

void HingeJoint::SetMotor(JointMotor motor) {
    RequireAlive();
    // Assigning an equal motor does not wake the bodies, so code may set it every frame and still
    // let them sleep.
    if (std::exchange(_motor, motor) != motor)
        WakeBodies();
}

bool HingeJoint::UseMotor() const {
    RequireAlive();
    return _useMotor;
}

void HingeJoint::SetUseMotor(bool use) {
    RequireAlive();
    if (std::exchange(_useMotor, use) != use)
        WakeBodies();
}

// The motor, spring and limits all act on the turn about X, and the other five motions are locked.
// By default only those five add rows: a free range has no finite end, and a drive without spring
// or damper is left out.
void HingeJoint::AddRows(JointRows& rows) const {
    if (_useMotor)
        rows.Motor(AboutX, _motor);
    rows.Drive(AboutX, spring);
    rows.Limit(AboutX, limits);
    for (const auto motion : {AboutY, AboutZ, AlongX, AlongY, AlongZ})
        rows.Limit(motion, {});
}

Vector3 ConfigurableJoint::TargetPosition() const {
    RequireAlive();
    return _targetPosition;
}

void ConfigurableJoint::SetTargetPosition(Vector3 position) {
    RequireAlive();
    if (std::exchange(_targetPosition, position) != position)
        WakeBodies();
}

void ConfigurableJoint::AddRows(JointRows& rows) const {
    const auto add = [&](JointRows::Motion motion, JointRange range, const JointDrive& drive, float target) {
        // A locked motion gets no drive, which would only work against the lock. With the range
        // [-1, 1] and a spring, a motion gets one row for the drive and one for each end.
        if (range.min < range.max)
            rows.Drive(motion, drive, target);
        rows.Limit(motion, range);
    };
    // The angular drives aim at 0, the rest pose; only the motions along the axes have a target
    // that can be set.
    add(AboutX, angularXMotion, angularDrive, 0);
    add(AboutY, angularYMotion, angularDrive, 0);
    add(AboutZ, angularZMotion, angularDrive, 0);
    add(AlongX, xMotion, xDrive, _targetPosition.x);
    add(AlongY, yMotion, yDrive, _targetPosition.y);
    add(AlongZ, zMotion, zDrive, _targetPosition.z);
}

} // namespace Zendra
