/*
 * Turns input into motor settings on the wheel's hinge joint, and locks the wheel by adding a
 * fixed joint beside the hinge. Collision callbacks record the current contact and its time and
 * throw up dust, while FixedUpdate eases the rolling sound toward a volume taken from the wheel's
 * rpm. Awake must find the hinge first, since input has no effect without it.
 */
#include "vehicle/driving/wheel.h"

#include "appcore/audio/add_audio_source_and_set_audio_clip_from_audio_asset.h"
#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"
#include "race/volumes/track_particle_system.h"

namespace Karvo::Vehicle {
namespace {

using SoundSetUp = Ostwick::ApplicationCore::AddAudioSourceAndSetAudioClipFromAudioAsset;

constexpr float standardRadiusMetres = 0.3518735f;
constexpr float maxRadiansPerSecond = 15000;
constexpr int solverIterations = 6;
constexpr float contactOffsetMetres = 0.01f;

/// Reversing locks a wheel that is slower than this, in radians and in metres a second.
constexpr float lockingSpeed = 3;
constexpr float slowBrakingGain = 10;

constexpr float rpmPerVolume = 300;
constexpr float volumeThreshold = 0.2f;
constexpr float volumeResponsePerSecond = 5;

constexpr float landingDustPerSpeed = 10;
constexpr int landingDustThreshold = 2;
constexpr int rollingDustThreshold = 3;
constexpr float dustSpreadMetres = 0.2f;
constexpr float dustSpeed = 3;

} // namespace

const Registration Wheel::registered =
    Class<Wheel>("Karvo.Vehicle.Wheel")
        .Field("_useMotor", &Wheel::_useMotor)
        .Field("force", &Wheel::force)
        .Field("velocity", &Wheel::velocity)
        .State("_audio", &Wheel::_audio)
        .State("_currentCollision", &Wheel::_currentCollision)
        .State("_fixed", &Wheel::_fixed)
        .State("_joint", &Wheel::_joint)
        .State("_motor", &Wheel::_motor)
        .State("_rigidbody", &Wheel::_rigidbody)
        .State("_addAudioSourceAndSetAudioClipFromAudioAsset", &Wheel::_addAudioSourceAndSetAudioClipFromAudioAsset)
        .State("_colliderRatio", &Wheel::_colliderRatio)
        .Property("hasContact", &Wheel::HasContact)
        .Property("rigidbody", &Wheel::GetRigidbody)
        .Property("lastCollisionTime", &Wheel::LastCollisionTime)
        .Property("contactNormal", &Wheel::ContactNormal)
        .Property("angularSpeed", &Wheel::AngularSpeed)
        .Property("rpm", &Wheel::Rpm)
        .Property("audioVolume", &Wheel::AudioVolume)
        .Property("colliderRatio", &Wheel::ColliderRatio)
        .Method("ApplyVehicleInput", &Wheel::ApplyVehicleInput)
        .Method("CreateFixedJoint", &Wheel::CreateFixedJoint)
        .Method("ReleaseFixedJoint", &Wheel::ReleaseFixedJoint);

const Ref<Rigidbody>& Wheel::GetRigidbody() {
    if (!_rigidbody)
        _rigidbody = GetComponent<Rigidbody>();
    return _rigidbody;
}

std::optional<Vector3> Wheel::ContactNormal() const {
    return _currentCollision ? std::optional(At(_currentCollision->contacts, 0).normal) : std::nullopt;
}

float Wheel::Rpm() {
    return AngularSpeed() * 60 / (2 * Math::Pi);
}

// Silent up to 60 rpm, 0.5 at 210 and full from 360, in either direction of spin.
float Wheel::AudioVolume() {
    return HasContact() ? Math::Clamp01(std::abs(Rpm()) / rpmPerVolume - volumeThreshold) : 0;
}

// A negative value means not computed yet; afterwards the ratio is kept, even if the radius
// changes. A collider of half the standard radius gives 2, so the motor's target spin doubles and
// the speed at the rim stays the same.
float Wheel::ColliderRatio() {
    if (_colliderRatio < 0)
        _colliderRatio = standardRadiusMetres / GetComponent<SphereCollider>()->Radius();
    return _colliderRatio;
}

// Brake wins over reverse, and reverse over throttle. Coasting switches the motor off and releases
// the lock, but keeps the last motor settings in _motor.
void Wheel::ApplyVehicleInput(const Ref<VehicleInputData>& inputData) {
    if (!_joint)
        return;
    if (inputData->brake > 0) {
        CreateFixedJoint();
    } else if (inputData->backwardThrotlle > 0) {
        Reverse();
    } else {
        const bool drives = inputData->forwardThrottle > 0 && _useMotor;
        if (drives)
            _motor = {.targetVelocity = velocity * ColliderRatio(), .force = force, .freeSpin = true};
        _joint->SetUseMotor(drives);
        ReleaseFixedJoint();
    }
    _joint->SetMotor(_motor);
}

void Wheel::Reverse() {
    // This is the bike's brake: it bites harder as the wheel slows, and without limit at rest.
    const float spin = GetRigidbody()->AngularVelocity().Magnitude();
    const float spinToTheFourth = spin * spin * spin * spin;
    // With a force of 85, a spin of 10 gives about 85.1, a spin of 2 about 138 and a spin of 1
    // gives 935. The test is on the fourth power, so a spin so small that the power underflows to
    // zero does not cause a division by zero.
    _motor = {.force = spinToTheFourth > 0 ? force + slowBrakingGain * force / spinToTheFourth : Math::Infinity};
    _joint->SetUseMotor(true);
    // The motor alone slows the wheel until both speeds are low, then the fixed joint holds it.
    // Holding reverse keeps that lock; throttle or coasting releases it.
    if (spin < lockingSpeed && GetRigidbody()->Velocity().Magnitude() < lockingSpeed && HasContact())
        CreateFixedJoint();
}

// At most one lock exists at a time, so repeated brake input adds no more joints. It ties the
// wheel to the same body as the hinge, which stops the wheel from turning against that body.
void Wheel::CreateFixedJoint() {
    if (_fixed || !_joint)
        return;
    _fixed = GetGameObject()->AddComponent<FixedJoint>();
    _fixed->SetConnectedBody(_joint->ConnectedBody());
}

void Wheel::ReleaseFixedJoint() {
    // The field is cleared first, so a second release does nothing and a new lock can be made
    // before the old one is gone.
    if (const Ref<FixedJoint> lock = std::exchange(_fixed, nullptr)) {
        // It must not hold for the rest of the frame's steps.
        lock->SetEnabled(false);
        Destroy(lock);
    }
}

void Wheel::Awake() {
    const Ref<Rigidbody> body = GetRigidbody();
    // Without a body the hinge and audio lookups are skipped too, which leaves input and sound
    // idle.
    if (!body)
        return;
    body->SetMaxAngularVelocity(maxRadiansPerSecond);
    body->collisionDetection = CollisionDetection::Discrete;
    body->SetConstraints(BodyConstraints::None);
    body->solverVelocityIterations = solverIterations;
    body->solverIterations = solverIterations;
    if (const auto collider = GetComponentInChildren<Collider>())
        collider->contactOffset = contactOffsetMetres;
    _joint = GetComponent<HingeJoint>();
    // ApplyVehicleInput writes _motor back on each call, even before the first throttle, so it
    // must start from the joint's own settings.
    if (_joint)
        _motor = _joint->Motor();
    _audio = GetComponent<AudioSource>();
    if (_audio)
        _audio->volume = 0;
    _addAudioSourceAndSetAudioClipFromAudioAsset = GetComponent<SoundSetUp>();
}

void Wheel::FixedUpdate() {
    if (!_audio || !_addAudioSourceAndSetAudioClipFromAudioAsset)
        return;
    const float target = AudioVolume() * _addAudioSourceAndSetAudioClipFromAudioAsset->GetAudioAsset()->Volume();
    // At a step of 0.02 seconds the volume closes 10 percent of the gap.
    _audio->volume = Math::Lerp(_audio->volume, target, volumeResponsePerSecond * Time::FixedDeltaTime());
}

void Wheel::OnCollisionEnter(const Collision& collision) {
    // An impact at 1.25 metres per second gives 12 - 2 = 10 particles.
    Touch(collision,
          Math::FloorToInt(collision.relativeVelocity.Magnitude() * landingDustPerSpeed) - landingDustThreshold);
}

void Wheel::OnCollisionStay(const Collision& collision) {
    // Rolling needs a relative speed of at least 4 to raise dust: 5.7 gives 5 - 3 = 2 particles
    // per call. Negative counts emit none.
    Touch(collision, Math::FloorToInt(collision.relativeVelocity.Magnitude()) - rollingDustThreshold);
}

// The sound is cut at once instead of fading. _lastCollisionTime is kept, so that time in the air
// can be measured from it.
void Wheel::OnCollisionExit(const Collision& /*collision*/) {
    _currentCollision.reset();
    if (_audio)
        _audio->volume = 0;
}

// The contact is recorded before the effects are looked up, so contact tracking works without a
// particle system.
void Wheel::Touch(const Collision& collision, int dustCount) {
    _currentCollision = collision;
    _lastCollisionTime = static_cast<float>(Time::Now());
    const auto effects = Track::Code::TrackParticleSystem::Instance();
    if (!effects)
        return;
    for (int particle = 0; particle < dustCount; ++particle) {
        const Vector3 position = At(collision.contacts, 0).point + Random::InsideUnitSphere() * dustSpreadMetres;
        effects->dust->EmitWith({.position = position, .velocity = Random::InsideUnitSphere() * dustSpeed});
    }
}

} // namespace Karvo::Vehicle
