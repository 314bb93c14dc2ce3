#pragma once

#include "engine/physics/joint.h"

namespace Zendra {

/// One equation for the solver: a speed of a joint's own body against the other, and how hard it is enforced.
struct JointRow {
    Vector3 linear;
    Vector3 ownAngular;
    Vector3 otherAngular;
    float targetSpeed = 0;
    /// The speed that it gives way by for each unit of impulse.
    float softness = 0;
    float minImpulse = 0;
    float maxImpulse = 0;
};

/// Turns what a joint asks of its six motions into rows, for one substep.
class JointRows {
public:
    enum Motion { AlongX, AlongY, AlongZ, AboutX, AboutY, AboutZ, MotionCount };

    struct End {
        /// The anchor, with the joint's axes.
        BodyPose frame;
        Vector3 centerOfMass;
    };

    JointRows(const End& own, const End& other, float seconds, std::vector<JointRow>& rows);

    void Limit(Motion motion, JointRange range);
    void Drive(Motion motion, const JointDrive& drive, float target = 0);
    void Motor(Motion motion, const JointMotor& motor);

private:
    void Add(Motion motion, float targetSpeed, float minImpulse, float maxImpulse, float softness = 0);
    float CorrectionSpeed(float error) const;

    JointRow _directions[MotionCount];
    /// From the rest pose, in metres and radians.
    float _positions[MotionCount];
    float _seconds;
    std::vector<JointRow>& _rows;
};

} // namespace Zendra
