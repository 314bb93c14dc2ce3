/*
 * Turns input records into forces on the frame and the rider, then passes each accepted record on
 * to the listeners that Init collected, the wheels first. FixedUpdate works beside this: it
 * measures the acceleration that the throttle push uses, hands power and velocity to the rear
 * wheel, and counts the steps that must pass before input is accepted. A jump runs as a coroutine
 * across several steps. The rider is optional for the forces, while the frame is not.
 */
#include "vehicle/driving/dynamic.h"

#include "race/racer/racer.h"
#include "race/racer/track_rail_follow.h"
#include "vehicle/driving/character_collider.h"
#include "vehicle/driving/wheel.h"
#include "vehicle/raised_flag.h"

namespace Karvo::Vehicle {
namespace {

constexpr Vector3 frameInertia = {2, 1, 1};
constexpr float maxBodyRadiansPerSecond = 4;
constexpr float maxForkRadiansPerSecond = 3000;
constexpr int stepsBeforeInput = 2;

constexpr float spinDamping = 30;
constexpr float riderPushPerAcceleration = 2;
constexpr float riderShiftPerLean = 10;
constexpr float downForceNewtons = 30;
constexpr float leaningDownForceNewtons = 50;

constexpr float crouchShareOfFrame = 0.5f;
constexpr float crouchSeconds = 0.2f;
constexpr float jumpRecoverySeconds = 1;
constexpr int gruntsInTenJumps = 3;

} // namespace

const Registration Dynamic::registered =
    Class<Dynamic>("Karvo.Vehicle.Dynamic")
        .State("died", &Dynamic::died)
        .Field("_tiltDirection", &Dynamic::_tiltDirection)
        .Field("_bike", &Dynamic::_bike)
        .Field("_characterCollider", &Dynamic::_characterCollider)
        .State("_rigidbody", &Dynamic::_rigidbody)
        .State("_trackRailFollow", &Dynamic::_trackRailFollow)
        .State("_character", &Dynamic::_character)
        .State("_characterJoint", &Dynamic::_characterJoint)
        .Field("_rearWheel", &Dynamic::_rearWheel)
        .Field("_wheels", &Dynamic::_wheels)
        .Field("_forks", &Dynamic::_forks)
        .State("_listeners", &Dynamic::_listeners)
        .State("vehicleInputData", &Dynamic::vehicleInputData)
        .State("_rail", &Dynamic::_rail)
        .State("_jumping", &Dynamic::_jumping)
        .State("_acc", &Dynamic::_acc)
        .State("_previousVelocity", &Dynamic::_previousVelocity)
        .Field("_runtimeObjects", &Dynamic::_runtimeObjects)
        .Field("_stats", &Dynamic::_stats)
        .State("_count", &Dynamic::_count)
        .Property("characterCollider", &Dynamic::GetCharacterCollider, &Dynamic::SetCharacterCollider)
        .Property("rigidbody", &Dynamic::GetRigidbody)
        .Property("trackRailFollow", &Dynamic::GetTrackRailFollow)
        .Property("wheels", &Dynamic::Wheels, &Dynamic::SetWheels)
        .Property("forks", &Dynamic::Forks, &Dynamic::SetForks)
        .Property("rearWheel", &Dynamic::RearWheel, &Dynamic::SetRearWheel)
        .Property("character", &Dynamic::GetCharacter)
        .Property("Vehicle", &Dynamic::GetVehicle)
        .Method("Init", &Dynamic::Init)
        .Method("CharacterInit", &Dynamic::CharacterInit)
        .Method("ApplyVehicleInput", &Dynamic::ApplyVehicleInput)
        .Method("DataItemInitialize", &Dynamic::DataItemInitialize)
        .Method("SetStats", &Dynamic::SetStats)
        .Method("Kill", &Dynamic::Kill)
        .Method("Alive", &Dynamic::Alive)
        .Method("OnDied", &Dynamic::OnDied);

// These values hold from construction, so the force code has stats to read before SetStats or
// DataItemInitialize replaces them.
Ref<Data::VehicleStats> Dynamic::DefaultStats() {
    const auto stats = New<Data::VehicleStats>();
    stats->Velocity = 2100;
    stats->Power = 85;
    stats->Tilt = 30;
    stats->Agility = 80;
    return stats;
}

const Ref<Rigidbody>& Dynamic::GetRigidbody() {
    if (!_rigidbody)
        _rigidbody = GetComponent<Rigidbody>();
    return _rigidbody;
}

const Ref<Track::TrackRailFollow>& Dynamic::GetTrackRailFollow() {
    if (!_trackRailFollow)
        _trackRailFollow = GetComponent<Track::TrackRailFollow>();
    return _trackRailFollow;
}

// It can be called again: the listener list is rebuilt, a rider that is already wired is left
// alone, and a valid setup turns the component back on after an earlier failure.
void Dynamic::Init() {
    if (!_bike || _wheels.size() < 2 || !_wheels[0] || !_wheels[1]) {
        SetEnabled(false);
        return;
    }
    _bike->SetInertiaTensor(frameInertia);
    _bike->SetMaxAngularVelocity(maxBodyRadiansPerSecond);
    CharacterInit();
    for (const Ref<Rigidbody>& fork : _forks) {
        fork->SetInertiaTensor(Vector3::One);
        fork->SetCenterOfMass(Vector3::Zero);
        fork->SetMaxAngularVelocity(maxForkRadiansPerSecond);
    }

    _listeners.clear();
    // This object is left out because passing input to itself would recurse without end. The
    // search drops duplicates, so a wheel that is also a child gets a record once. A wheel without
    // a listener may add a null, which ApplyVehicleInput skips.
    const auto addListener = [this](const Ref<IVehicleInputListener>& listener) {
        if (listener != this && std::ranges::find(_listeners, listener) == _listeners.end())
            _listeners.push_back(listener);
    };
    addListener(_wheels[0]->GetComponent<IVehicleInputListener>());
    addListener(_wheels[1]->GetComponent<IVehicleInputListener>());
    std::ranges::for_each(GetComponentsInChildren<IVehicleInputListener>(), addListener);

    _characterJoint = GetComponent<ConfigurableJoint>();
    SetEnabled(true);
}

void Dynamic::CharacterInit() {
    if (!_characterCollider)
        return;
    const auto body = _characterCollider->GetComponent<Rigidbody>();
    if (body == _character)
        return;
    // Removing the handler before adding it keeps OnDied from being subscribed twice to the same
    // collider.
    _characterCollider->died -= {this, &Dynamic::OnDied};
    _characterCollider->died += {this, &Dynamic::OnDied};
    _character = body;
    if (body)
        body->SetMaxAngularVelocity(maxBodyRadiansPerSecond);
}

void Dynamic::ApplyVehicleInput(const Ref<VehicleInputData>& inputData) {
    // Input is dropped while _count is 0 or 1, and vehicleInputData stays as it was. The first
    // record is taken once two steps have been counted.
    if (_count < stepsBeforeInput)
        return;
    vehicleInputData = inputData;

    // Rider and frame get opposite forces of equal size, so a lean moves them against each other.
    // With a tilt of 0.5 and the default Tilt of 30, the rider gets 15 along the direction and the
    // frame 15 against it.
    const Vector3 tiltForce = _tiltDirection->Forward() * inputData->tilt * _stats->Tilt;
    if (_character)
        _character->AddForce(tiltForce);
    _bike->AddForce(-tiltForce);
    // Damping grows with the spin: at 2 radians per second the torque is 60 against it.
    _bike->AddTorque(_bike->AngularVelocity() * -spinDamping);

    // A held jump input starts nothing new while _jumping is set.
    if (inputData->jump && !_jumping)
        StartCoroutine(Jump());
    if (_rearWheel && _rearWheel->HasContact() && inputData->forwardThrottle > 0)
        PushWithThrottle(inputData->tilt);

    // By index and by copy: a listener may rebuild the list.
    for (size_t index = 0; index < _listeners.size(); ++index) {
        if (const Ref<IVehicleInputListener> listener = _listeners[index])
            listener->ApplyVehicleInput(inputData);
    }
}

// The rider is pushed by twice the part of the frame's last acceleration that lies along the
// frame's forward axis. The rear axle is pressed along the frame's own down direction with 30
// newtons, or 80 in total when the tilt is positive.
void Dynamic::PushWithThrottle(float tilt) {
    const Transform& frame = *_bike->GetTransform();
    if (_character)
        _character->AddForce(Vector3::Project(_acc, frame.Forward()) * riderPushPerAcceleration);
    const Vector3 axle = _rearWheel->GetTransform()->Position();
    _bike->AddForceAtPosition(frame.Up() * -downForceNewtons, axle);
    if (tilt > 0)
        _bike->AddForceAtPosition(frame.Up() * -leaningDownForceNewtons, axle);
}

// A crouch comes first, then the leap. With an agility of 80, rider and frame get 80 and 40 down,
// and 0.2 seconds later 80 up each, which nets 0 for the rider and 40 up for the frame. The last
// wait keeps the coroutine alive for one more second.
Routine Dynamic::Jump() {
    const RaisedFlag jumping(_jumping);
    // Agility is read once, so stats that change during the crouch do not unbalance the two
    // impulses.
    const float agility = _stats->Agility;
    AddJumpImpulses(Vector3::Down * agility, Vector3::Down * (agility * crouchShareOfFrame));
    // Draws of 0, 1 and 2 send the grunt, provided that a racer is found.
    if (Random::Range(0, 10) < gruntsInTenJumps) {
        if (const auto racer = GetComponentInParent<Track::Racer>())
            racer->SendRacerEvent(Code::RacerEvents::Grunt);
    }
    co_await WaitForSeconds(crouchSeconds);
    AddJumpImpulses(Vector3::Up * agility, Vector3::Up * agility);
    co_await WaitForSeconds(jumpRecoverySeconds);
}

void Dynamic::AddJumpImpulses(Vector3 onRider, Vector3 onBike) {
    if (_character)
        _character->AddForce(onRider, ForceMode::Impulse);
    _bike->AddForce(onBike, ForceMode::Impulse);
}

Task<> Dynamic::DataItemInitialize(JsonNode data) {
    if (const JsonNode stats = data.Find("stats"); !stats.IsNull())
        _stats = Ostwick::Json::JsonNodeExtension::Decode<Data::VehicleStats>(stats);
    co_return;
}

void Dynamic::Kill() {
    _characterCollider->Kill();
}

void Dynamic::Alive() {
    _characterCollider->Alive();
    // The loop walks a copy, so it stays valid even if activating an object changes
    // _runtimeObjects.
    for (const Ref<GameObject>& object : std::vector(_runtimeObjects))
        object->SetActive(true);
}

void Dynamic::OnDied() {
    died();
}

void Dynamic::Start() {
    _rail = GetTrackRailFollow();
}

void Dynamic::FixedUpdate() {
    if (!_bike || !_rearWheel)
        return;
    const Vector3 velocity = _bike->Velocity();
    // The exchange stores the new velocity and yields the old one in a single step. Going from 10
    // to 10.5 metres per second in a step of 0.02 seconds gives 25.
    _acc = (velocity - std::exchange(_previousVelocity, velocity)) / Time::FixedDeltaTime();
    // Both values are written again in every counted step, so new stats reach the wheel without
    // another call to Init.
    _rearWheel->force = _stats->Power;
    _rearWheel->velocity = _stats->Velocity;
    // The lean moves the rider's joint target sideways along x: a lean of 0.1 gives a target of 1.
    if (_rail && _characterJoint)
        _characterJoint->SetTargetPosition({_rail->lean.x * riderShiftPerLean, 0, 0});
    // Adding in double keeps the sum itself from overflowing an int.
    _count = Math::ToInt32(_count + 1.0);
}

} // namespace Karvo::Vehicle
