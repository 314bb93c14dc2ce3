/*
 * Moves a camera transform directly, either through a component that copies its target's X and Y
 * every frame or through a coroutine that eases after a ragdoll. StartFollowNormal creates that
 * component on first use, hands it both transforms, and resets it before enabling it, because the
 * reset fixes the depth that later updates keep. The ragdoll coroutine works on the same camera
 * transform but needs neither the component nor the target.
 */
#include "race/camera/track_camera.h"

#include "engine/physics/rigidbody.h"

namespace Karvo::Track {
namespace {

constexpr float heightAboveTarget = 3;
constexpr Vector3 ragdollOffset = {3, 3, -1};
constexpr float ragdollFollowPerSecond = 3;
/// The camera does not follow a ragdoll that falls below this.
constexpr float lowestHeight = -75;

const auto follower = Class<RaceCameraNormalFollower>("Karvo.Track.RaceCameraNormalFollower")
                          .Field("cameraTransform", &RaceCameraNormalFollower::cameraTransform)
                          .Field("targetTransform", &RaceCameraNormalFollower::targetTransform)
                          .Field("distance", &RaceCameraNormalFollower::distance)
                          .Field("direction", &RaceCameraNormalFollower::direction)
                          .Field("cameraAngles", &RaceCameraNormalFollower::cameraAngles)
                          .Method("ResetState", &RaceCameraNormalFollower::ResetState);

} // namespace

const Registration TrackCamera::registered = Class<TrackCamera>("Karvo.Track.TrackCamera")
                                                 .Field("cameraTransform", &TrackCamera::cameraTransform)
                                                 .Field("target", &TrackCamera::target)
                                                 .State("_noramlFollower", &TrackCamera::_noramlFollower)
                                                 .Method("StartFollowNormal", &TrackCamera::StartFollowNormal)
                                                 .Method("C_CameraFollowRagdoll", &TrackCamera::C_CameraFollowRagdoll)
                                                 .Method("GetRigidbodyVelocity", &TrackCamera::GetRigidbodyVelocity)
                                                 .Method("GetRigidbodyPosition", &TrackCamera::GetRigidbodyPosition);

// Both transforms must be set here, since only Update tests them. The direction has unit length,
// so the defaults put the camera 8 units away, at about (0, 2.30, -7.66) from the target.
void RaceCameraNormalFollower::ResetState() const {
    cameraTransform->SetPosition(targetTransform->Position() + direction * distance);
}

void RaceCameraNormalFollower::Update() {
    if (!cameraTransform || !targetTransform) {
        SetEnabled(false);
        return;
    }
    const Vector3 target = targetTransform->Position();
    // Z is read back from the camera, so it stays where the reset left it even when the target
    // moves in depth. For a target at (10, 2, 0) the reset gives Z = -7.66, and each update then
    // gives (10, 5, -7.66).
    cameraTransform->SetPosition({target.x, target.y + heightAboveTarget, cameraTransform->Position().z});
    cameraTransform->SetEulerAngles(cameraAngles);
}

Vector3 TrackCamera::GetRigidbodyVelocity(const Ref<GameObject>& object) {
    const auto body = object->GetComponent<Rigidbody>();
    return body ? body->Velocity() : Vector3::Zero;
}

Vector3 TrackCamera::GetRigidbodyPosition(const Ref<GameObject>& object) {
    const auto body = object->GetComponent<Rigidbody>();
    return body ? body->Position() : Vector3::Zero;
}

void TrackCamera::StartFollowNormal() {
    // A repeated start reuses the component, so two of them never write to the same camera.
    if (!_noramlFollower)
        _noramlFollower = GetGameObject()->AddComponent<RaceCameraNormalFollower>();
    _noramlFollower->cameraTransform = cameraTransform;
    _noramlFollower->targetTransform = target;
    // The reset reads both transforms, so it has to come after they are assigned.
    _noramlFollower->ResetState();
    // Update switches the component off when a transform is missing, so each start must switch it
    // on again.
    _noramlFollower->SetEnabled(true);
}

Routine TrackCamera::C_CameraFollowRagdoll(Ref<Transform> ragdoll) {
    while (cameraTransform && ragdoll) {
        const float seconds = Time::DeltaTime();
        // The limit applies to the desired camera height, which is 3 above the ragdoll, so the
        // camera stops moving once the ragdoll is at -78 or lower. It still turns to watch the
        // fall.
        if (const Vector3 desired = ragdoll->Position() + ragdollOffset; desired.y > lowestHeight) {
            // Each frame closes a share of the remaining gap: at 60 frames a second that is 3 /
            // 60, or 5%.
            cameraTransform->SetPosition(
                Vector3::Lerp(cameraTransform->Position(), desired, ragdollFollowPerSecond * seconds));
        }
        // The direction is measured after the move above, so it fits the camera's new position.
        // The turn uses a third of the rate of the move.
        const Quaternion facing =
            Quaternion::LookRotation(ragdoll->Position() - cameraTransform->Position(), ragdoll->Forward());
        cameraTransform->SetRotation(Quaternion::Lerp(cameraTransform->Rotation(), facing, seconds));
        co_await NextFrame();
    }
}

} // namespace Karvo::Track
