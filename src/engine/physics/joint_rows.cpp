#include "engine/physics/joint_rows.h"

#include "engine/physics/bounded.h"

namespace Zendra {
namespace {

/// The share of its error that a joint makes good in one substep.
constexpr float errorReduction = 0.8f;
/// Bodies that code has torn apart come back together without being flung.
constexpr float maxCorrectionSpeed = 10;
constexpr float minDriveStiffness = 1e-9f;

} // namespace

JointRows::JointRows(const End& own, const End& other, float seconds, std::vector<JointRow>& rows)
    : _seconds(seconds), _rows(rows) {
    // The turn is a twist about X, which may go all the way round, and the swing that parts the two X axes.
    const Vector3 ownX = own.frame.rotation * Vector3::Right;
    const Vector3 otherX = other.frame.rotation * Vector3::Right;
    const Vector3 across = Vector3::Cross(otherX, ownX);
    const float sine = across.Magnitude();
    const Vector3 swing = sine > 0 ? across / sine * std::atan2(sine, Vector3::Dot(otherX, ownX)) : Vector3::Zero;

    const Vector3 axes[] = {ownX, own.frame.rotation * Vector3::Up, own.frame.rotation * Vector3::Forward};
    for (int index = 0; const Vector3 axis : axes) {
        // Both arms end at the other anchor, because the axes turn with the own body.
        _directions[AlongX + index] = {axis, Vector3::Cross(other.frame.position - own.centerOfMass, axis),
                                       Vector3::Cross(other.centerOfMass - other.frame.position, axis)};
        _positions[AlongX + index] = Vector3::Dot(own.frame.position - other.frame.position, axis);
        _directions[AboutX + index] = {Vector3::Zero, axis, -axis};
        _positions[AboutX + index] = Vector3::Dot(swing, axis);
        ++index;
    }
    const Quaternion turn = other.frame.rotation.Inverse() * own.frame.rotation;
    _positions[AboutX] = 2 * std::atan2(turn.x * Math::Sign(turn.w), std::abs(turn.w));
}

void JointRows::Limit(Motion motion, JointRange range) {
    const float unit = motion >= AboutX ? Math::Deg2Rad : 1;
    const float belowMin = range.min * unit - _positions[motion];
    const float aboveMax = _positions[motion] - range.max * unit;
    if (range.min >= range.max) {
        Add(motion, CorrectionSpeed(belowMin), -MaxPhysicsStrength, MaxPhysicsStrength);
        return;
    }
    // Within the range, it may go just so fast as to arrive at the end.
    const auto leastSpeed = [this](float excess) { return excess > 0 ? CorrectionSpeed(excess) : excess / _seconds; };
    if (std::isfinite(range.min))
        Add(motion, leastSpeed(belowMin), 0, MaxPhysicsStrength);
    if (std::isfinite(range.max))
        Add(motion, -leastSpeed(aboveMax), -MaxPhysicsStrength, 0);
}

void JointRows::Drive(Motion motion, const JointDrive& drive, float target) {
    // An implicit step of the spring, which is stable at any stiffness and step length.
    const float spring = BoundedAmount(drive.spring);
    const float resistance = BoundedAmount(drive.damper) + spring * _seconds;
    if (resistance * _seconds < minDriveStiffness)
        return;
    const float maxImpulse = BoundedAmount(drive.maximumForce) * _seconds;
    Add(motion, (target - _positions[motion]) * spring / resistance, -maxImpulse, maxImpulse,
        1 / (resistance * _seconds));
}

void JointRows::Motor(Motion motion, const JointMotor& motor) {
    const float speed = motor.targetVelocity * Math::Deg2Rad;
    const float maxImpulse = BoundedAmount(motor.force) * _seconds;
    Add(motion, speed, motor.freeSpin && speed >= 0 ? 0 : -maxImpulse, motor.freeSpin && speed <= 0 ? 0 : maxImpulse);
}

void JointRows::Add(Motion motion, float targetSpeed, float minImpulse, float maxImpulse, float softness) {
    JointRow& row = _rows.emplace_back(_directions[motion]);
    row.targetSpeed = Bounded(targetSpeed, MaxPhysicsSpeed);
    row.softness = softness;
    row.minImpulse = minImpulse;
    row.maxImpulse = maxImpulse;
}

float JointRows::CorrectionSpeed(float error) const {
    return Bounded(error * errorReduction / _seconds, maxCorrectionSpeed);
}

} // namespace Zendra
