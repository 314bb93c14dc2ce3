/*
 * Gives a bike two pushes and shows its boost effect for a set time. `Run` starts a coroutine that
 * makes the first push, stores the second as a callback and waits out the duration, while
 * `FixedUpdate` fires the stored push. `_coroutine` blocks a new boost until `EndBoost`, whereas
 * `_isRunning` drops as soon as the second push is made.
 */
#include "race/racer/racer_boost_component.h"

#include "vehicle/assembly/new_vehicle.h"

namespace Karvo::Track {
namespace {

constexpr float secondPushDelaySeconds = 0.5f;
constexpr float secondPushShare = 0.5f;

const auto effectClass = Class<RacerBoostEffectComponent>("Karvo.Track.RacerBoostEffectComponent");

} // namespace

const Registration RacerBoostComponent::registered =
    Class<RacerBoostComponent>("Karvo.Track.RacerBoostComponent")
        .Field("_forceMode", &RacerBoostComponent::_forceMode)
        .Field("_duration", &RacerBoostComponent::_duration)
        .Field("_speed", &RacerBoostComponent::_speed)
        .Field("_testObj", &RacerBoostComponent::_testObj)
        .State("_angleX", &RacerBoostComponent::_angleX)
        .State("_forward", &RacerBoostComponent::_forward)
        .State("_vehicle", &RacerBoostComponent::_vehicle)
        .State("_rb", &RacerBoostComponent::_rb)
        .State("_coroutine", &RacerBoostComponent::_coroutine)
        .State("_isRunning", &RacerBoostComponent::_isRunning)
        .State("_runStartTime", &RacerBoostComponent::_runStartTime)
        .State("_secondAddForce", &RacerBoostComponent::_secondAddForce)
        .Method("Run", &RacerBoostComponent::Run);

void RacerBoostComponent::Awake() {
    _vehicle = GetComponent<Vehicle::NewVehicle>();
}

// A boost does not outlast its component being disabled and enabled again: the effect is hidden, a
// pending push is dropped and `Run` works once more.
void RacerBoostComponent::OnEnable() {
    if (!_coroutine)
        return;
    StopCoroutine(_coroutine);
    EndBoost();
}

void RacerBoostComponent::Run() {
    if (_coroutine)
        return;
    const Routine boost = StartCoroutine(Boost());
    // A boost without duration is over by now.
    if (boost.IsRunning() || _isRunning)
        _coroutine = boost;
}

Routine RacerBoostComponent::Boost() {
    _runStartTime = Time::Now();
    _angleX = GetTransform()->EulerAngles().x;
    _forward = GetTransform()->Forward();
    _isRunning = true;
    _vehicle->BoostEffect()->SetActive(true);
    PlaceMarker();

    const Vector3 force = _forward * _speed;
    const Vector3 point = GetTransform()->Position();
    Push(force, point);
    // Force and point are captured now, so the second push ignores any turn or movement of the
    // bike since. With `_speed` 10 the pushes are 10 and 5.
    _secondAddForce = {this, [this, force, point] { Push(force * secondPushShare, point); }};

    while (Time::Now() - _runStartTime < _duration)
        co_await NextFrame();
    EndBoost();
}

// A boost shorter than the delay, say 0.4 seconds, ends here before its second push, which is then
// dropped.
void RacerBoostComponent::EndBoost() {
    _coroutine = {};
    _secondAddForce = nullptr;
    _isRunning = false;
    if (_vehicle && _vehicle->BoostEffect())
        _vehicle->BoostEffect()->SetActive(false);
}

// Only the marker moves; the pushes do not depend on it. For a level bike at the origin facing
// along z, with `_speed` 10, the offset is (10, 10, 10). Under an unrotated parent at the origin,
// clearing local x leaves (0, 10, 10).
void RacerBoostComponent::PlaceMarker() const {
    const Vector3 heading = Vector3::ProjectOnPlane(_forward, Vector3::Up).Normalized();
    const Quaternion pitched = Quaternion::LookRotation(heading) * Quaternion::Euler(_angleX, 0, 0);
    const Ref<Transform> marker = _testObj->GetTransform();
    marker->SetPosition(GetTransform()->Position() + pitched * Vector3::One * _speed);
    const Vector3 local = marker->LocalPosition();
    marker->SetLocalPosition({0, local.y, local.z});
}

void RacerBoostComponent::Push(Vector3 force, Vector3 point) {
    if (!_rb)
        _rb = GetComponent<Rigidbody>();
    _rb->AddForceAtPosition(force, point, _forceMode);
}

void RacerBoostComponent::FixedUpdate() {
    if (_isRunning && Time::Now() - _runStartTime > secondPushDelaySeconds) {
        _isRunning = false;
        // The callback is emptied before it is called, so it can fire only once per boost.
        std::exchange(_secondAddForce, nullptr)();
    }
}

} // namespace Karvo::Track
