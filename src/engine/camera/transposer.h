#pragma once

#include "engine/camera/virtual_camera.h"

namespace Zendra {

/// Which of the follow target's turns the offset takes part in.
enum class BindingMode {
    /// Those that it had when it became the target.
    LockToTargetOnAssign,
    /// Only its heading.
    LockToTargetWithWorldUp,
    LockToTargetNoRoll,
    LockToTarget,
    WorldSpace,
    /// None: the camera trails it as on a leash.
    SimpleFollowWithWorldUp,
};

enum class AngularDampingMode { Euler, Quaternion };

/// A body stage that keeps the camera at an offset from its follow target. Damping times are in seconds.
class Transposer : public CameraStage {
public:
    Role GetRole() const final { return Role::Body; }
    void MutateCameraState(CameraState& state, float deltaTime) override;
    void OnTargetWarped(const Ref<Transform>& target, Vector3 shift) override;
    void ForceCameraPosition(Vector3 position, Quaternion orientation) override;
    float MaxDampTime() const override;

    /// Enabled, and with a follow target.
    bool IsValid() const { return Enabled() && GetVirtualCamera()->follow; }
    /// On a leash the camera is always straight behind.
    Vector3 EffectiveOffset() const;
    /// Where the camera would be without damping; zero when the stage is not valid.
    virtual Vector3 GetTargetCameraPosition(Vector3 worldUp) const;

    BindingMode bindingMode = BindingMode::LockToTargetWithWorldUp;
    Vector3 followOffset = {0, 0, -10};
    /// Across, up and along the offset.
    Vector3 damping = Vector3::One;
    AngularDampingMode angularDampingMode = AngularDampingMode::Euler;
    /// Pitch, yaw and roll, for the Euler mode.
    Vector3 eulerDamping;
    float angularDamping = 0;

protected:
    /// Takes note of a new target, and forgets the previous frame when there is none to go on from.
    void InitializeFrame(float deltaTime);
    /// The undamped orientation of the offset; none where the mode leaves it open.
    std::optional<Quaternion> BoundOrientation(Vector3 worldUp) const;
    /// One frame of damping, from `previous` towards the follow target's position and `orientation`.
    BodyPose Approach(BodyPose previous, Vector3 previousOffset, Quaternion orientation, Vector3 offset, Vector3 up,
                      float deltaTime) const;
    /// Puts the camera at the offset from a damped pose, but never so that a target which comes at it passes it.
    void Place(CameraState& state, const BodyPose& tracked, Vector3 offset) const;

private:
    Quaternion ReferenceOrientation(Vector3 worldUp) const;

    BodyPose _tracked;
    Vector3 _trackedOffset;
    Weak<Transform> _assignedTarget;
    Quaternion _orientationOnAssign;
};

} // namespace Zendra
