#pragma once

#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "vehicle/input/vehicle_input.h"

namespace Zendra {
class AudioSource;
}

namespace Ostwick::ApplicationCore {
class AddAudioSourceAndSetAudioClipFromAudioAsset;
}

namespace Karvo::Vehicle {

/// Turns input into the drive of a hinge motor or a brake lock, and raises dust and a rolling sound.
class Wheel final : public Scriptlet, public IVehicleInputListener, public IContactListener {
public:
    /// The motor's torque.
    float force = 0;
    /// The motor's speed in degrees a second, for a wheel of the standard radius.
    float velocity = 0;

    bool HasContact() const { return _currentCollision.has_value(); }
    const Ref<Rigidbody>& GetRigidbody();
    /// In game time.
    float LastCollisionTime() const { return _lastCollisionTime; }
    std::optional<Vector3> ContactNormal() const;
    /// About the world's Z axis, in radians a second.
    float AngularSpeed() { return GetRigidbody()->AngularVelocity().z; }
    float Rpm();
    float AudioVolume();
    /// The standard radius over its own.
    float ColliderRatio();

    void ApplyVehicleInput(const Ref<VehicleInputData>& inputData) override;
    /// Locks it to the body that it is hinged to.
    void CreateFixedJoint();
    void ReleaseFixedJoint();

private:
    static const Registration registered;

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

    void Reverse();
    void Touch(const Collision& collision, int dustCount);

    bool _useMotor = false;
    Ref<AudioSource> _audio;
    std::optional<Collision> _currentCollision;
    Ref<FixedJoint> _fixed;
    Ref<HingeJoint> _joint;
    JointMotor _motor;
    float _lastCollisionTime = 0;
    Ref<Rigidbody> _rigidbody;
    Ref<Ostwick::ApplicationCore::AddAudioSourceAndSetAudioClipFromAudioAsset>
        _addAudioSourceAndSetAudioClipFromAudioAsset;
    /// Negative until its first use.
    float _colliderRatio = -1;
};

} // namespace Karvo::Vehicle
