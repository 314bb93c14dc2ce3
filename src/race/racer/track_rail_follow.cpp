/*
 * Keeps a vehicle on the rail while physics still decides how fast it moves. Racer events switch
 * it on and off: coming alive finds the nearest item on the whole rail, and dying clears it.
 * Between them each physics step moves on to the nearest item, turns the velocities into its
 * plane, shifts the body toward that plane and rotates it along the rail. A follower that was
 * disabled for a ghost does none of this and just holds the progress it is given.
 */
#include "race/racer/track_rail_follow.h"

#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "foundation/math/quaternion_utils.h"
#include "race/racer/racer.h"
#include "race/track/track.h"
#include "vehicle/assembly/vehicle.h"

namespace Karvo::Track {
namespace {

constexpr Vector3 ridingInertia = {7, 20, 20};
constexpr float lengthWithoutRail = 100;
constexpr float maxLean = 0.4f;
constexpr float turnSharePerSecond = 15;
constexpr int groundLayer = 17;
constexpr float groundProbeHeight = 10000;

} // namespace

const Registration TrackRailFollow::registered =
    Class<TrackRailFollow>("Karvo.Track.TrackRailFollow")
        .Field("_leans", &TrackRailFollow::_leans)
        .State("_body", &TrackRailFollow::_body)
        .State("_bodies", &TrackRailFollow::_bodies)
        .State("_rail", &TrackRailFollow::_rail)
        .State("_current", &TrackRailFollow::_current)
        .State("curve", &TrackRailFollow::curve)
        .State("lean", &TrackRailFollow::lean)
        .State("_disabled", &TrackRailFollow::_disabled)
        .State("_disabledProgress", &TrackRailFollow::_disabledProgress)
        .State("_prevPosition", &TrackRailFollow::_prevPosition)
        .State("_racer", &TrackRailFollow::_racer)
        .State("_inited", &TrackRailFollow::_inited)
        .Property("CurrentRailItem", &TrackRailFollow::CurrentRailItem)
        .Property("currentDistance", &TrackRailFollow::CurrentDistance)
        .Property("railDistance", &TrackRailFollow::RailDistance)
        .Property("progress", &TrackRailFollow::Progress, &TrackRailFollow::SetProgress)
        .Method("Init", &TrackRailFollow::Init)
        .Method("Disable", &TrackRailFollow::Disable)
        .Method("OnRacerEvent", &TrackRailFollow::OnRacerEvent)
        .Method("GetPointOnGround", &TrackRailFollow::GetPointOnGround);

float TrackRailFollow::RailDistance() const {
    return _rail ? _rail->distance : lengthWithoutRail;
}

float TrackRailFollow::Progress() const {
    if (IsSwitchedOff())
        return _disabledProgress;
    const float length = RailDistance();
    // At 150 on a rail of 600 this is 0.25. The check covers a rail whose items are not built yet,
    // as its length is still 0.
    return length > 0 ? CurrentDistance() / length : 0;
}

void TrackRailFollow::SetProgress(float progress) {
    if (IsSwitchedOff())
        _disabledProgress = progress;
}

// The flag is set only at the very end, so an attempt that lacks something is repeated at the next
// start, change of parent or racer event.
void TrackRailFollow::Init() {
    if (_inited)
        return;
    _racer = GetComponentInParent<Racer>(true);
    if (!_racer || !_racer->GetTrack())
        return;
    _rail = SceneManager::FindComponent<TrackRail>();
    if (!_rail)
        return;
    _body = GetComponent<Rigidbody>();
    // A ghost's follower may sit on a view, which has no body.
    if (!_body)
        return;
    _bodies = GetComponentsInChildren<Rigidbody>();
    FreeBody();
    _inited = true;
}

// Needed again at every revival, because OnDie resets the inertia tensor.
void TrackRailFollow::FreeBody() const {
    _body->SetInertiaTensor(ridingInertia);
    _body->SetConstraints(BodyConstraints::None);
}

void TrackRailFollow::Disable() {
    // The flag is needed besides the enabled state, since OnRacerEvent would otherwise switch the
    // follower on again when the racer comes alive.
    _disabled = true;
    SetEnabled(false);
}

void TrackRailFollow::OnRacerEvent(const Ref<Track>& track, const Ref<Racer>& racer, Vehicle::Code::RacerEvents e) {
    if (_disabled)
        return;
    Init();
    if (!racer || !track)
        return;
    if (e == Vehicle::Code::RacerEvents::Alive)
        OnAlive(racer);
    else if (e == Vehicle::Code::RacerEvents::Die && Enabled())
        OnDie();
}

void TrackRailFollow::OnAlive(const Ref<Racer>& racer) {
    // Starting from the new place keeps the jump from where the racer went down out of the first
    // step's travelled distance.
    _prevPosition = racer->GetVehicle()->GetDynamic()->GetTransform()->Position();
    if (_inited && _rail) {
        FreeBody();
        // Passing no item searches the whole rail, as the racer may come back far from where it
        // was.
        _current = _rail->FindNearestItem(_prevPosition, nullptr);
    }
    SetEnabled(true);
}

void TrackRailFollow::OnDie() {
    _current = nullptr;
    if (_body)
        _body->ResetInertiaTensor();
    SetEnabled(false);
}

void TrackRailFollow::FixedUpdate() {
    if (!_inited || !_rail)
        return;
    _current = _rail->FindNearestItem(_body->Position(), _current);
    if (!_current)
        return;
    TurnVelocitiesIntoPlane();
    MoveTowardPlane();
    FaceAlongRail();
    _prevPosition = _body->Position();
}

void TrackRailFollow::TurnVelocitiesIntoPlane() const {
    for (const Ref<Rigidbody>& body : _bodies) {
        // The list was gathered once in Init, and a body may have been destroyed since.
        if (!body)
            continue;
        const Vector3 velocity = body->Velocity();
        // Changes the direction but keeps the speed: with a normal along X, a velocity of (3, 0,
        // 4) becomes (0, 0, 5), not (0, 0, 4).
        const Vector3 turned = Vector3::ProjectOnPlane(velocity, _current->normal).Normalized() * velocity.Magnitude();
        body->AddForce(turned - velocity, ForceMode::VelocityChange);
    }
}

void TrackRailFollow::MoveTowardPlane() const {
    const Vector3 position = _body->Position();
    Vector3 target = position - Vector3::Project(position - _current->position, _current->normal);
    // Height is left to physics, even where the rail's normal is tilted.
    target.y = position.y;
    // As far as physics moved it, so that the rail neither adds distance nor takes any away.
    const float travelled = Vector3::Distance(_prevPosition, position);
    // From (0, 0, 0) to (3, 0, 4), with the plane at X = 0, the target is (0, 0, 4) and the
    // distance travelled 5, so the body ends at (0, 0, 5).
    _body->SetPosition(_prevPosition + (target - _prevPosition).Normalized() * travelled);
}

void TrackRailFollow::FaceAlongRail() {
    Vector3 sideways = _current->normal;
    // The first item has no predecessor to measure a bend against, so there the vehicle just faces
    // along the rail.
    if (const auto previous = _current->prev.Lock()) {
        lean = Vector3::Project(_current->tangent, previous->normal);
        curve = Vector3::Cross(_current->normal, previous->normal);
        // The cross product of two unit normals is as long as the sine of the angle between them.
        // A sine of 0.01 leans by 0.2 at speed 20, and at speed 60 the 0.6 is cut to 0.4.
        if (_leans)
            sideways += curve.Normalized() * std::min(curve.Magnitude() * _body->Velocity().Magnitude(), maxLean);
    }
    const Quaternion target = QuaternionUtils::LookRotationX(sideways, GetTransform()->Up());
    // Closes a share of the remaining angle at each step, 0.3 of it for a step of 0.02 seconds,
    // which smooths the jumps from item to item.
    _body->MoveRotation(Quaternion::Lerp(_body->Rotation(), target, Time::FixedDeltaTime() * turnSharePerSecond));
}

Vector3 TrackRailFollow::GetPointOnGround(Vector3 position) {
    // Starts high above, so that ground over the position is found as well as ground below it.
    const Ray down(position + Vector3::Up * groundProbeHeight, Vector3::Down);
    const auto hit = Physics::Raycast(down, Math::Infinity, LayerMask::Of(groundLayer));
    return hit ? hit->point : position;
}

} // namespace Karvo::Track
