/*
 * Moves a virtual camera with the target it follows and picks the point it looks at. Each frame
 * the transposer works out an orientation from the target, lets its remembered pose approach that,
 * and places the camera from the result. The remembered pose also serves as the fallback when no
 * orientation can be had.
 */
#include "race/camera/camera_stages.h"

#include "foundation/math/quaternion_utils.h"

namespace Karvo::Track {
namespace {

// Squared, to be compared with a squared length without taking a root.
constexpr float leastSquaredLength = VectorTolerance * VectorTolerance;

const auto composer =
    Class<VistacamRelativeComposer>("VistacamRelativeComposer")
        .Field("relativeLookAtPosition", &VistacamRelativeComposer::relativeLookAtPosition)
        .Method("GetLookAtPointAndSetTrackedPoint", &VistacamRelativeComposer::GetLookAtPointAndSetTrackedPoint);

} // namespace

// The quoted names are how reflection knows the members, and their case can differ from the C++
// ones, as in `_PreviousOffset` for `_previousOffset`.
const Registration TrackVistacamTransposer::registered =
    Class<TrackVistacamTransposer>("TrackVistacamTransposer")
        .State("_PreviousTargetPosition", &TrackVistacamTransposer::_previousTargetPosition)
        .State("_PreviousReferenceOrientation", &TrackVistacamTransposer::_previousReferenceOrientation)
        .State("_targetOrientationOnAssign", &TrackVistacamTransposer::_targetOrientationOnAssign)
        .State("_PreviousOffset", &TrackVistacamTransposer::_previousOffset)
        .State("_previousTarget", &TrackVistacamTransposer::_previousTarget)
        .Method("LookRotationX", &TrackVistacamTransposer::LookRotationX)
        .Method("GetReferenceOrientation", &TrackVistacamTransposer::GetReferenceOrientation);

Quaternion TrackVistacamTransposer::LookRotationX(Vector3 right, Vector3 up) {
    return QuaternionUtils::LookRotationX(right, up);
}

void TrackVistacamTransposer::MutateCameraState(CameraState& state, float deltaTime) {
    InitializeFrame(deltaTime);
    if (!IsValid())
        return;
    const Vector3 offset = EffectiveOffset();
    Place(state, TrackTarget(deltaTime, state.referenceUp, offset), offset);
}

// The position without any easing: it uses the target's present pose, not the remembered one.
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
        // Dropping the height takes the lean out. Leaning by 30 degrees, a right axis of (0.87,
        // 0.5, 0) becomes (0.87, 0, 0), the same heading as upright. At 90 degrees it is (0, 1,
        // 0), nothing is left, and the previous orientation holds.
        const Vector3 level(right.x, 0, right.z);
        // A bike on its side has no heading.
        return level.SqrMagnitude() > leastSquaredLength ? LookRotationX(level, worldUp) : previous;
    }
    // Reached by the other binding modes, and by every mode when there is no target.
    return BoundOrientation(worldUp).value_or(previous);
}

// The remembered values are overwritten only after Approach has used them, and
// GetReferenceOrientation may read them too. The offset is remembered as wanted, not as eased.
BodyPose TrackVistacamTransposer::TrackTarget(float deltaTime, Vector3 up, Vector3 desiredCameraOffset) {
    const BodyPose tracked = Approach({_previousTargetPosition, _previousReferenceOrientation}, _previousOffset,
                                      GetReferenceOrientation(up), desiredCameraOffset, up, deltaTime);
    _previousTargetPosition = tracked.position;
    _previousReferenceOrientation = tracked.rotation;
    _previousOffset = desiredCameraOffset;
    return tracked;
}

Vector3 VistacamRelativeComposer::GetLookAtPointAndSetTrackedPoint(Vector3 lookAt, Vector3 up, float deltaTime) {
    // The offset is turned by this component's own transform, not by the target's. With no look-at
    // target set, the point is tracked as given.
    if (GetVirtualCamera()->lookAt)
        lookAt += GetTransform()->TransformDirection(trackedObjectOffset);
    return Track(lookAt, up, deltaTime);
}

} // namespace Karvo::Track
