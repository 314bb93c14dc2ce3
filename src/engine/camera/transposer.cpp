/*
 * Keeps a camera at an offset from its follow target, in a frame that the binding mode picks, and
 * damps both its turning and its movement. Each frame it notes a new target, finds the undamped
 * orientation, moves the damped pose `_tracked` towards it and derives the camera's position from
 * that pose. `_tracked` and `_trackedOffset` carry over between frames, so warps and forced
 * positions change the pose rather than the camera state.
 */
#include "engine/camera/transposer.h"

namespace Zendra {
namespace {

/// The share of its level distance that the camera keeps from its target.
constexpr float leastDistanceShare = 0.2f;

const Registration registered[] = {
    Enum<BindingMode>("Zendra.BindingMode", {{"LockToTargetOnAssign", BindingMode::LockToTargetOnAssign},
                                             {"LockToTargetWithWorldUp", BindingMode::LockToTargetWithWorldUp},
                                             {"LockToTargetNoRoll", BindingMode::LockToTargetNoRoll},
                                             {"LockToTarget", BindingMode::LockToTarget},
                                             {"WorldSpace", BindingMode::WorldSpace},
                                             {"SimpleFollowWithWorldUp", BindingMode::SimpleFollowWithWorldUp}}),
    Enum<AngularDampingMode>("Zendra.AngularDampingMode",
                             {{"Euler", AngularDampingMode::Euler}, {"Quaternion", AngularDampingMode::Quaternion}}),
    Class<Transposer>("Zendra.Transposer")
        .Field("bindingMode", &Transposer::bindingMode)
        .Field("followOffset", &Transposer::followOffset)
        .Field("damping", &Transposer::damping)
        .Field("angularDampingMode", &Transposer::angularDampingMode)
        .Field("eulerDamping", &Transposer::eulerDamping)
        .Field("angularDamping", &Transposer::angularDamping)
        .Method("GetTargetCameraPosition", &Transposer::GetTargetCameraPosition),
};

// None when `direction` runs almost along `up`, since what is left after flattening has no usable
// heading. `ReferenceOrientation` then falls back on the last damped rotation.
std::optional<Quaternion> LevelLook(Vector3 direction, Vector3 up) {
    const Vector3 level = Vector3::ProjectOnPlane(direction, up);
    return level.Magnitude() > VectorTolerance ? std::optional(Quaternion::LookRotation(level, up)) : std::nullopt;
}

} // namespace

void Transposer::MutateCameraState(CameraState& state, float deltaTime) {
    InitializeFrame(deltaTime);
    if (!IsValid())
        return;
    const Vector3 offset = EffectiveOffset();
    // `_trackedOffset` still holds the last frame's offset here, from which `Approach` measures
    // the swing, so it may be replaced only afterwards.
    _tracked = Approach(_tracked, _trackedOffset, ReferenceOrientation(state.referenceUp), offset, state.referenceUp,
                        deltaTime);
    _trackedOffset = offset;
    Place(state, _tracked, offset);
}

void Transposer::OnTargetWarped(const Ref<Transform>& target, Vector3 shift) {
    // Moving the damped pose by the target's own shift leaves the gap between them as it was, so
    // the jump is not damped.
    if (target == GetVirtualCamera()->follow)
        _tracked.position += shift;
}

void Transposer::ForceCameraPosition(Vector3 position, Quaternion /*orientation*/) {
    _trackedOffset = EffectiveOffset();
    _tracked.rotation = ReferenceOrientation(Vector3::Up);
    // Solves the offset formula of `Place` backwards. With no rotation, an offset of (0, 0, -10)
    // and a camera forced to (0, 0, 5), the pose lands at (0, 0, 15).
    _tracked.position = position - _tracked.rotation * _trackedOffset;
}

float Transposer::MaxDampTime() const {
    const Vector3 turning =
        angularDampingMode == AngularDampingMode::Euler ? eulerDamping : Vector3::One * angularDamping;
    const Vector3 longest = Vector3::Max(damping, turning);
    return std::max({longest.x, longest.y, longest.z});
}

Vector3 Transposer::EffectiveOffset() const {
    // Drops the sideways part and forces the depth behind the target: (3, 2, 10) becomes (0, 2,
    // -10).
    if (bindingMode == BindingMode::SimpleFollowWithWorldUp)
        return {0, followOffset.y, -std::abs(followOffset.z)};
    return followOffset;
}

Vector3 Transposer::GetTargetCameraPosition(Vector3 worldUp) const {
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access): a valid stage follows a target, which has a pose
    return IsValid() ? FollowPose()->position + ReferenceOrientation(worldUp) * EffectiveOffset() : Vector3::Zero;
}

void Transposer::InitializeFrame(float deltaTime) {
    const Ref<Transform> target = GetVirtualCamera()->follow;
    if (!target || (deltaTime >= 0 && _assignedTarget.Lock() == target))
        return;
    const bool hadTarget = static_cast<bool>(std::exchange(_assignedTarget, target));
    // Also taken again on a negative `deltaTime`, so a restarted camera locks to the rotation that
    // the target has by then.
    _orientationOnAssign = target->Rotation();
    // A change of target in a running shot keeps `_tracked`, so the camera glides over to the new
    // one instead of jumping.
    if (deltaTime < 0 || !hadTarget)
        // NOLINTNEXTLINE(bugprone-unchecked-optional-access): the camera follows `target`, which has a pose
        _tracked = {FollowPose()->position, ReferenceOrientation(Vector3::Up)};
}

std::optional<Quaternion> Transposer::BoundOrientation(Vector3 worldUp) const {
    if (bindingMode == BindingMode::WorldSpace)
        return Quaternion::Identity;
    const std::optional<BodyPose> target = FollowPose();
    if (!target)
        return std::nullopt;
    const Vector3 forward = target->rotation * Vector3::Forward;
    switch (bindingMode) {
    case BindingMode::LockToTargetOnAssign: return _orientationOnAssign;
    case BindingMode::LockToTargetWithWorldUp: return LevelLook(forward, worldUp);
    case BindingMode::LockToTargetNoRoll: return Quaternion::LookRotation(forward, worldUp);
    case BindingMode::LockToTarget: return target->rotation;
    // Only the leash mode gets here. The heading runs from where the camera stands now to the
    // target, so the target's own rotation plays no part.
    default: return LevelLook(target->position - GetTransform()->Position(), worldUp);
    }
}

BodyPose Transposer::Approach(BodyPose previous, Vector3 previousOffset, Quaternion orientation, Vector3 offset,
                              Vector3 up, float deltaTime) const {
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access): throws without a target
    const Vector3 target = FollowPose().value().position;
    if (deltaTime < 0 || !GetVirtualCamera()->PreviousStateIsValid())
        return {target, orientation};

    if (angularDampingMode == AngularDampingMode::Quaternion) {
        // Damping a gap of 1 gives the share of the turn to make in this frame; without damping
        // that is the whole turn.
        orientation = Quaternion::Slerp(previous.rotation, orientation, Damp(1, angularDamping, deltaTime));
    } else if (eulerDamping != Vector3::Zero) {
        Vector3 turn = (previous.rotation.Inverse() * orientation).EulerAngles();
        // Takes each angle the short way round: 350 degrees becomes -10, which would otherwise be
        // damped through almost a full circle.
        for (int axis = 0; axis < 3; ++axis)
            turn[axis] = Math::DeltaAngle(0, turn[axis]);
        // The result is the next frame's `previous`, so normalizing keeps rounding errors from
        // piling up.
        orientation = (previous.rotation * Quaternion::Euler(Damp(turn, eulerDamping, deltaTime))).Normalized();
    }

    // The lag swings round with an offset that swings round the target.
    const float swing =
        Vector3::SignedAngle(Vector3::ProjectOnPlane(previousOffset, up), Vector3::ProjectOnPlane(offset, up), up);
    const Vector3 gap = Quaternion::AngleAxis(swing, up) * (target - previous.position);
    // The axes in which `damping` counts, with z along the offset. An offset of almost no length
    // has no direction, so the camera's own rotation serves instead.
    const Quaternion space = offset.Magnitude() > VectorTolerance ? Quaternion::LookRotation(orientation * offset, up)
                                                                  : GetTransform()->Rotation();
    // Starts from the old lag and closes part of it. With the target at 10, the old pose at 0 and
    // 60% closing, this gives 10 - 10 + 6 = 6.
    return {target - gap + space * Damp(space.Inverse() * gap, damping, deltaTime), orientation};
}

void Transposer::Place(CameraState& state, const BodyPose& tracked, Vector3 offset) const {
    const Vector3 away = Vector3::ProjectOnPlane(tracked.rotation * offset, state.referenceUp);
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access): throws without a target
    const float distance = Vector3::Dot(tracked * offset - FollowPose().value().position, away.Normalized());
    // How far the camera must be pushed outward. For a level offset of 10 it has to stay 2 away:
    // at a distance of 0.5 it lacks 1.5, at 5 nothing.
    const float lacking = std::max(away.Magnitude() * leastDistanceShare - distance, 0.0f);
    state.position = tracked * offset + away.Normalized() * lacking;
    // The aim stages run after this one and so keep the camera upright against the damped pose,
    // not the world.
    state.referenceUp = tracked.rotation * Vector3::Up;
}

Quaternion Transposer::ReferenceOrientation(Vector3 worldUp) const {
    return BoundOrientation(worldUp).value_or(_tracked.rotation);
}

} // namespace Zendra
