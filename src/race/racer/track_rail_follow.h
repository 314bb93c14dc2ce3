#pragma once

#include "engine/physics/rigidbody.h"
#include "race/racer/track_rail.h"
#include "vehicle/racer_events.h"

namespace Karvo::Track {

/// Keeps a vehicle and its rider in the vertical plane of the rail, facing along it. It sits on the vehicle's physics
/// object.
class TrackRailFollow final : public Scriptlet, public Vehicle::Code::IRacerEventListener {
public:
    /// Absent before the first step and while the racer is down.
    const Ref<TrackRail::RailItem>& CurrentRailItem() const { return _current; }
    float CurrentDistance() const { return _current ? _current->distance : 0; }
    float RailDistance() const;
    /// From 0 at the rail's start to 1 at its end.
    float Progress() const;
    /// Kept only by a follower that is switched off.
    void SetProgress(float progress);

    /// Does nothing once it has succeeded, which takes a racer on a track and a rail.
    void Init();
    /// Switches it off for good: a ghost's pose and progress come from its record.
    void Disable();
    void OnRacerEvent(const Ref<Track>& track, const Ref<Racer>& racer, Vehicle::Code::RacerEvents e) override;

    /// The ground above or below `position`; the position itself where there is none.
    static Vector3 GetPointOnGround(Vector3 position);

    Vector3 curve;
    Vector3 lean;

private:
    static const Registration registered;

    void Start() override { Init(); }
    void OnTransformParentChanged() override { Init(); }
    void FixedUpdate() override;

    bool IsSwitchedOff() const { return _disabled && !Enabled(); }
    void FreeBody() const;
    void OnAlive(const Ref<Racer>& racer);
    void OnDie();
    void TurnVelocitiesIntoPlane() const;
    void MoveTowardPlane() const;
    void FaceAlongRail();

    /// Whether it leans the vehicle into curves.
    bool _leans = false;
    Ref<Rigidbody> _body;
    std::vector<Ref<Rigidbody>> _bodies;
    Ref<TrackRail> _rail;
    Ref<TrackRail::RailItem> _current;
    bool _disabled = false;
    float _disabledProgress = 0;
    /// Where the last step left the body.
    Vector3 _prevPosition;
    Ref<Racer> _racer;
    bool _inited = false;
};

} // namespace Karvo::Track
