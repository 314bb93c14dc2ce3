#pragma once

#include "engine/camera/virtual_camera.h"
#include "engine/core/geometry.h"

namespace Zendra {

/// Guesses where a point is going from where it has been.
class PositionPredictor {
public:
    /// A negative `deltaTime` starts afresh.
    void Add(Vector3 position, float deltaTime);
    void Shift(Vector3 shift);
    Vector3 PredictChange(float seconds) const { return _velocity * seconds; }

    /// Seconds over which its velocity is evened out.
    float smoothing = 0;

private:
    std::optional<Vector3> _position;
    Vector3 _velocity;
    Vector3 _acceleration;
};

/// An aim stage. The look-at target may wander in the dead zone; from outside it the camera turns after it with
/// damping, and it never leaves the soft zone. Zones are in fractions of the screen, from its bottom left.
class Composer : public CameraStage {
public:
    Role GetRole() const final { return Role::Aim; }
    void PrePipeline(CameraState& state, float deltaTime) override;
    void MutateCameraState(CameraState& state, float deltaTime) override;
    void OnTargetWarped(const Ref<Transform>& target, Vector3 shift) override;
    void ForceCameraPosition(Vector3 position, Quaternion orientation) override;
    float MaxDampTime() const override { return std::max(damping.x, damping.y); }

    /// The look-at point with the offset applied, turned as the look-at target is.
    virtual Vector3 GetLookAtPointAndSetTrackedPoint(Vector3 lookAt, Vector3 up, float deltaTime);
    /// The look-at point after offset and look-ahead.
    Vector3 TrackedPoint() const { return _trackedPoint; }

    /// The dead zone on the screen.
    Rect SoftGuide() const;
    void SetSoftGuide(Rect guide);
    /// The soft zone on the screen.
    Rect HardGuide() const;
    void SetHardGuide(Rect guide);

    Vector3 trackedObjectOffset;
    float lookAheadTime = 0;
    float lookAheadSmoothing = 0;
    bool lookAheadIgnoresUp = false;
    /// Horizontal and vertical, in seconds.
    Vector2 damping = {0.5f, 0.5f};
    Vector2 screenPosition = {0.5f, 0.5f};
    Vector2 deadZone;
    Vector2 softZone = {0.8f, 0.8f};
    /// Shifts the soft zone by a share of what it is larger than the dead zone.
    Vector2 bias;
    /// Otherwise a fresh camera turns only as far as the edge of the dead zone.
    bool centerOnActivate = true;

protected:
    /// Sets the tracked point from a look-at point that has its offset, and returns that point.
    Vector3 Track(Vector3 point, Vector3 up, float deltaTime);

private:
    Vector3 _trackedPoint;
    PositionPredictor _predictor;
    /// None until it has aimed at something.
    std::optional<Quaternion> _previousOrientation;
};

} // namespace Zendra
