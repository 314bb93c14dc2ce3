#pragma once

#include "engine/camera/composer.h"
#include "engine/camera/transposer.h"
#include "foundation/prelude.h"

namespace Karvo::Track {

/// Takes its target's heading from the right axis, which holds steady while a bike flips.
/// It keeps a previous frame of its own, which warps and forced positions leave alone.
class TrackVistacamTransposer final : public Transposer {
public:
    /// The orientation whose right axis is `right`, with its up axis as near to `up` as it can be.
    static Quaternion LookRotationX(Vector3 right, Vector3 up);

    void MutateCameraState(CameraState& state, float deltaTime) override;
    Vector3 GetTargetCameraPosition(Vector3 worldUp) const override;
    Quaternion GetReferenceOrientation(Vector3 worldUp) const;
    /// Moves the damped follow position and reference orientation on by one frame.
    BodyPose TrackTarget(float deltaTime, Vector3 up, Vector3 desiredCameraOffset);

private:
    static const Registration registered;

    Vector3 _previousTargetPosition;
    Quaternion _previousReferenceOrientation;
    /// Never captured.
    Quaternion _targetOrientationOnAssign;
    Vector3 _previousOffset;
    /// Kept for what stored stages hold; nothing reads it.
    Ref<Transform> _previousTarget;
};

/// Applies the tracked-object offset in the camera's orientation rather than in the target's.
class VistacamRelativeComposer final : public Composer {
public:
    Vector3 GetLookAtPointAndSetTrackedPoint(Vector3 lookAt, Vector3 up, float deltaTime) override;

    /// Stored for content's sake; it has no effect.
    Vector3 relativeLookAtPosition;
};

} // namespace Karvo::Track
