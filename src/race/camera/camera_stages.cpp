#include "race/camera/camera_stages.h"

namespace Karvo::Track {
namespace {

constexpr float leastSquaredLength = VectorTolerance * VectorTolerance;

const Registration registered[] = {
    Class<TrackVistacamTransposer>("TrackVistacamTransposer")
        .Method("LookRotationX", &TrackVistacamTransposer::LookRotationX)
        .Method("GetReferenceOrientation", &TrackVistacamTransposer::GetReferenceOrientation),
    Class<VistacamRelativeComposer>("VistacamRelativeComposer")
        .Field("relativeLookAtPosition", &VistacamRelativeComposer::relativeLookAtPosition)
        .Method("GetLookAtPointAndSetTrackedPoint", &VistacamRelativeComposer::GetLookAtPointAndSetTrackedPoint),
};

} // namespace

Quaternion TrackVistacamTransposer::LookRotationX(Vector3 right, Vector3 up) {
    if (up.SqrMagnitude() < leastSquaredLength)
        up = Vector3::Up;
    return Quaternion::LookRotation(right, up) * Quaternion::AngleAxis(-90, Vector3::Up);
}

void TrackVistacamTransposer::MutateCameraState(CameraState& state, float deltaTime) {
    InitializeFrame(deltaTime);
    if (!IsValid())
        return;
    const Vector3 offset = EffectiveOffset();
    Place(state, TrackTarget(deltaTime, state.referenceUp, offset), offset);
}

Vector3 TrackVistacamTransposer::GetTargetCameraPosition(Vector3 worldUp) const {
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access): a valid stage follows a target, which has a pose
    return IsValid() ? FollowPose()->position + GetReferenceOrientation(worldUp) * EffectiveOffset() : Vector3::Zero;
}

Quaternion TrackVistacamTransposer::GetReferenceOrientation(Vector3 worldUp) const {
    const Quaternion previous = _previousReferenceOrientation.Normalized();
    const std::optional<BodyPose> target = FollowPose();
    if (target && bindingMode == BindingMode::LockToTargetOnAssign)
        return _targetOrientationOnAssign;
    if (target && bindingMode == BindingMode::LockToTargetWithWorldUp) {
        const Vector3 right = target->rotation * Vector3::Right;
        const Vector3 level(right.x, 0, right.z);
        // A bike on its side has no heading.
        return level.SqrMagnitude() > leastSquaredLength ? LookRotationX(level, worldUp) : previous;
    }
    return BoundOrientation(worldUp).value_or(previous);
}

BodyPose TrackVistacamTransposer::TrackTarget(float deltaTime, Vector3 up, Vector3 desiredCameraOffset) {
    const BodyPose tracked = Approach({_previousTargetPosition, _previousReferenceOrientation}, _previousOffset,
                                      GetReferenceOrientation(up), desiredCameraOffset, up, deltaTime);
    _previousTargetPosition = tracked.position;
    _previousReferenceOrientation = tracked.rotation;
    _previousOffset = desiredCameraOffset;
    return tracked;
}

Vector3 VistacamRelativeComposer::GetLookAtPointAndSetTrackedPoint(Vector3 lookAt, Vector3 up, float deltaTime) {
    if (GetVirtualCamera()->lookAt)
        lookAt += GetTransform()->TransformDirection(trackedObjectOffset);
    return Track(lookAt, up, deltaTime);
}

} // namespace Karvo::Track
