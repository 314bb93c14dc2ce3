/*
 * Turns a virtual camera so that its target stays within two guides on the screen. PrePipeline has
 * to run first: it offsets the look-at point and sets the tracked point, which may run ahead of it
 * by prediction. MutateCameraState then turns gradually until the tracked point is inside the soft
 * guide, and at once as far as the hard guide demands for the look-at point itself. The
 * orientation is kept for the next frame, which starts from it.
 */
#include "engine/camera/composer.h"

namespace Zendra {
namespace {

constexpr float leastLookAheadSeconds = 1e-4f;
// In fractions of the view, so a zone may be twice as large as the picture.
constexpr float largestZone = 2;
/// Short of straight up and down, where a camera has no heading.
constexpr float steepestDegrees = 89;

const auto registered = Class<Composer>("Zendra.Composer")
                            .Field("trackedObjectOffset", &Composer::trackedObjectOffset)
                            .Field("lookAheadTime", &Composer::lookAheadTime)
                            .Field("lookAheadSmoothing", &Composer::lookAheadSmoothing)
                            .Field("lookAheadIgnoresUp", &Composer::lookAheadIgnoresUp)
                            .Field("damping", &Composer::damping)
                            .Field("screenPosition", &Composer::screenPosition)
                            .Field("deadZone", &Composer::deadZone)
                            .Field("softZone", &Composer::softZone)
                            .Field("bias", &Composer::bias)
                            .Field("centerOnActivate", &Composer::centerOnActivate)
                            .Property("TrackedPoint", &Composer::TrackedPoint)
                            .Property("softGuide", &Composer::SoftGuide, &Composer::SetSoftGuide)
                            .Property("hardGuide", &Composer::HardGuide, &Composer::SetHardGuide);

Vector2 Clamp(Vector2 value, float min, float max) {
    return {Math::Clamp(value.x, min, max), Math::Clamp(value.y, min, max)};
}

/// Degrees to the right of +Z, and above the horizon.
Vector2 Bearing(Vector3 direction) {
    // The direction (1, 1, 0) gives 90 and 45.
    return Vector2(std::atan2(direction.x, direction.z),
                   std::atan2(direction.y, std::hypot(direction.x, direction.z))) *
           Math::Rad2Deg;
}

/// The degrees to turn from `heading` until what lies at `bearing` is inside a guide.
Vector2 TurnInto(Rect guide, const CameraState& state, Vector2 heading, Vector2 bearing) {
    const float halfHeight = std::tan(state.fieldOfView * Math::Deg2Rad / 2);
    const Vector2 halfView(halfHeight * state.aspect, halfHeight);
    Vector2 turn;
    for (int axis = 0; axis < 2; ++axis) {
        // Turns a place on the screen into degrees off the view's axis. With a field of view of
        // 60, a height of 0.5 is 0 degrees, 0.75 about 16.1 and 1 is 30.
        const auto degreesOf = [&](Vector2 place) {
            return std::atan((2 * place[axis] - 1) * halfView[axis]) * Math::Rad2Deg;
        };
        // The turn is what is left beyond the nearer edge, and zero inside the guide. A target
        // seen at 20 degrees with the edge at 16.1 needs 3.9. DeltaAngle takes the short way
        // round, from 350 to 10 for instance.
        const float seenAt = Math::DeltaAngle(heading[axis], bearing[axis]);
        turn[axis] = seenAt - Math::Clamp(seenAt, degreesOf(guide.Min()), degreesOf(guide.Max()));
    }
    return turn;
}

} // namespace

void PositionPredictor::Add(Vector3 position, float deltaTime) {
    // A negative time or a first position starts over from rest. A time of zero keeps the velocity
    // and just stores the position, which avoids dividing by zero.
    if (deltaTime < 0 || !_position) {
        _velocity = _acceleration = Vector3::Zero;
    } else if (deltaTime > 0) {
        const Vector3 velocity = (position - *_position) / deltaTime;
        _velocity =
            smoothing > 0 ? Vector3::SmoothDamp(_velocity, velocity, _acceleration, smoothing, deltaTime) : velocity;
    }
    _position = position;
}

void PositionPredictor::Shift(Vector3 shift) {
    // Moves the remembered position along with the target, so a warp is not taken for speed: 100 m
    // in a 0.02 s frame would read as 5000 m/s.
    if (_position)
        *_position += shift;
}

void Composer::PrePipeline(CameraState& state, float deltaTime) {
    // The look-at point that is stored includes the offset but not the prediction, which goes into
    // `_trackedPoint` alone.
    if (state.referenceLookAt)
        state.referenceLookAt = GetLookAtPointAndSetTrackedPoint(*state.referenceLookAt, state.referenceUp, deltaTime);
}

void Composer::MutateCameraState(CameraState& state, float deltaTime) {
    if (!state.referenceLookAt) {
        // Forgotten so that a target that appears later is framed afresh, without damping from an
        // old view.
        _previousOrientation.reset();
        return;
    }
    // Bearings are taken in a space whose Y is the reference up.
    const Quaternion level = Quaternion::FromToRotation(Vector3::Up, state.referenceUp);
    const auto bearingOf = [&](Vector3 direction) { return Bearing(level.Inverse() * direction); };
    // A fresh start turns from the orientation in the state and takes the whole turn at once.
    const bool isFresh = deltaTime < 0 || !_previousOrientation;
    Vector2 heading = bearingOf((isFresh ? state.orientation : *_previousOrientation) * Vector3::Forward);

    const Vector3 toTracked = _trackedPoint - state.position;
    // A point at the camera's own position has no bearing, so the heading is left as it is.
    if (toTracked.Magnitude() > VectorTolerance) {
        // A guide of no size brings the point exactly to `screenPosition`. Without centring, a
        // fresh start turns just to the soft guide's edge.
        const Rect guide = isFresh && centerOnActivate ? Rect(screenPosition, Vector2::Zero) : SoftGuide();
        const Vector2 turn = TurnInto(guide, state, heading, bearingOf(toTracked));
        heading += isFresh ? turn : Vector2(Damp(Vector3(turn), Vector3(damping), deltaTime));
        // Measured from the damped heading and applied in full, so the hard guide has the last
        // word however slow the damping is.
        heading += TurnInto(HardGuide(), state, heading, bearingOf(*state.referenceLookAt - state.position));
    }
    // The elevation counts upwards and the Euler angle downwards, hence the minus. No roll is
    // given, so the camera stays upright to the reference up, and `level` brings the result back
    // to the world.
    state.orientation =
        level * Quaternion::Euler(-Math::Clamp(heading.y, -steepestDegrees, steepestDegrees), heading.x, 0);
    _previousOrientation = state.orientation;
}

void Composer::OnTargetWarped(const Ref<Transform>& target, Vector3 shift) {
    if (target == GetVirtualCamera()->lookAt)
        _predictor.Shift(shift);
}

void Composer::ForceCameraPosition(Vector3 /*position*/, Quaternion orientation) {
    _previousOrientation = orientation;
}

Vector3 Composer::GetLookAtPointAndSetTrackedPoint(Vector3 lookAt, Vector3 up, float deltaTime) {
    // The offset is in the target's own axes and turns with it. Without a pose it is left out.
    const std::optional<BodyPose> target = LookAtPose();
    return Track(target ? lookAt + target->rotation * trackedObjectOffset : lookAt, up, deltaTime);
}

Vector3 Composer::Track(Vector3 point, Vector3 up, float deltaTime) {
    _trackedPoint = point;
    if (lookAheadTime >= leastLookAheadSeconds) {
        _predictor.smoothing = lookAheadSmoothing;
        // The -1 makes the predictor start over, so a cut does not count as movement of the
        // target.
        _predictor.Add(point, GetVirtualCamera()->PreviousStateIsValid() ? deltaTime : -1);
        const Vector3 change = _predictor.PredictChange(lookAheadTime);
        _trackedPoint += lookAheadIgnoresUp ? Vector3::ProjectOnPlane(change, up) : change;
    }
    return point;
}

Rect Composer::SoftGuide() const {
    return {screenPosition - deadZone / 2, deadZone};
}

void Composer::SetSoftGuide(Rect guide) {
    // The position is worked out from the limited size: a guide from 0.4 with size 0.2 gives a
    // dead zone of 0.2 around 0.5. The soft zone grows if needed so that it is no smaller than the
    // dead one.
    deadZone = Clamp(guide.Size(), 0, largestZone);
    screenPosition = Clamp(guide.Min() + deadZone / 2, -0.5f, 1.5f);
    softZone = Vector2::Max(softZone, deadZone);
}

Rect Composer::HardGuide() const {
    // A bias of 0.5 moves the zone by half its spare room, until its edge meets the dead zone's.
    // With zones of 0.8 and 0.2 around 0.5 the shift is 0.3, so the hard guide starts at 0.4, as
    // the soft one does.
    return {screenPosition - softZone / 2 + Vector2::Scale(bias, softZone - deadZone), softZone};
}

void Composer::SetHardGuide(Rect guide) {
    softZone = Clamp(guide.Size(), 0, largestZone);
    // The dead zone shrinks to fit first, since the room left between the zones is what the bias
    // is a share of. A centre 0.15 off with a room of 0.6 gives 0.25; with no room the bias is 0.
    deadZone = Vector2::Min(deadZone, softZone);
    const Vector2 shift = guide.Center() - screenPosition;
    const Vector2 room = softZone - deadZone;
    bias = Clamp({room.x > 0 ? shift.x / room.x : 0, room.y > 0 ? shift.y / room.y : 0}, -0.5f, 0.5f);
}

} // namespace Zendra
