#pragma once

#include "engine/physics/body_pose.h"
#include "engine/scene/transform.h"

namespace Zendra {

/// Where a virtual camera stands and looks in one frame.
struct CameraState {
    Vector3 position;
    Quaternion orientation;
    /// What the aim stage keeps upright.
    Vector3 referenceUp = Vector3::Up;
    /// None without a look-at target.
    std::optional<Vector3> referenceLookAt;
    float fieldOfView = 60;
    float aspect = 1;
};

/// A shot that a `CameraBrain` can show. The stages on its object move its transform in every frame.
class VirtualCamera final : public Component {
public:
    /// Of those that are enabled, the one of the highest priority; among equals, the one enabled last.
    static Ref<VirtualCamera> Foremost();
    /// In order of enabling.
    static std::vector<Ref<VirtualCamera>> AllEnabled();

    const CameraState& State() const { return _state; }
    /// False from its enabling until it has been updated: the stages then jump where they would damp.
    bool PreviousStateIsValid() const { return _previousStateIsValid; }

    /// Runs the stages, at most once in a frame. Brains do this.
    void UpdateState(float aspect, float deltaTime);
    /// Tells the stages that a target has jumped, so that the camera jumps along.
    void OnTargetWarped(const Ref<Transform>& target, Vector3 shift);
    /// Puts it somewhere, to be damped onward from there.
    void ForceCameraPosition(Vector3 position, Quaternion orientation);
    /// The longest that any of its stages takes to settle.
    float MaxDampTime() const;

    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    /// Vertical, in degrees.
    float fieldOfView = 60;

private:
    void OnEnable() override;
    void OnDisable() override;

    CameraState _state;
    bool _previousStateIsValid = false;
    int _updatedFrame = -1;
};

/// One step in working out the state of the virtual camera on its object. Targets are taken where they are shown.
class CameraStage : public Component {
public:
    /// Stages run in this order.
    enum class Role { Body, Aim };

    virtual Role GetRole() const = 0;
    /// Before any stage's frame step. Here and there, `deltaTime` is negative when there is no previous frame.
    virtual void PrePipeline(CameraState& /*state*/, float /*deltaTime*/) {}
    virtual void MutateCameraState(CameraState& state, float deltaTime) = 0;
    virtual void OnTargetWarped(const Ref<Transform>& target, Vector3 shift) = 0;
    virtual void ForceCameraPosition(Vector3 position, Quaternion orientation) = 0;
    virtual float MaxDampTime() const = 0;

protected:
    /// The part of a gap that closes in `deltaTime`, when 99% of it closes in `dampTime`.
    static float Damp(float gap, float dampTime, float deltaTime);
    static Vector3 Damp(Vector3 gap, Vector3 dampTimes, float deltaTime);

    Ref<VirtualCamera> GetVirtualCamera() const { return GetComponent<VirtualCamera>(); }
    std::optional<BodyPose> FollowPose() const;
    std::optional<BodyPose> LookAtPose() const;
};

} // namespace Zendra
