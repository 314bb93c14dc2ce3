/*
 * Keeps the track's checkpoints in race order and turns trigger hits into progress. The functions
 * here reach the list through `GetCheckPoints`, which gathers it once. `ResetCheckPoints` makes
 * the points passive and directs their triggers to `SavePointOnTrigger`, which activates a point
 * when the player's racer enters it. Progress is then read back from the points' own states, as
 * the leading run of ready ones.
 */
#include "foundation/collections/array_utils.h"
#include "race/racer/racer.h"
#include "race/track/check_point.h"
#include "race/track/track.h"

namespace Karvo::Track {

using State = TrackCheckPoint::State;

std::vector<Ref<TrackCheckPoint>> Track::GetCheckPoints() {
    // An empty list does not count as settled, so a track without checkpoints is searched again at
    // each call.
    if (!_savePoints.empty())
        return _savePoints;
    auto points = GetComponentsInChildren<TrackCheckPoint>();
    if (_trackRail) {
        for (const Ref<TrackCheckPoint>& point : points)
            point->SetTrackRailItem(_trackRail->FindNearestItem(point->GetTransform()->Position(), nullptr));
    }
    Quarnel::ArrayUtils::Sort(points, [this](const Ref<TrackCheckPoint>& point) {
        // Without a rail the x position alone decides the order; height and depth do not count.
        return _trackRail ? point->Distance() : point->GetTransform()->Position().x;
    });
    return _savePoints = std::move(points);
}

Ref<TrackCheckPoint> Track::StartPoint() {
    const auto points = GetCheckPoints();
    return At(points, 0);
}

void Track::SavePointOnTrigger(const Ref<TrackCheckPoint>& checkPoint, const Ref<GameObject>& object) {
    const Ref<Racer> racer = object->GetComponentInParent<Racer>();
    // The empty test must come before `Player()`, which is an error while there is no racer.
    // Ghosts and a crashed player save nothing.
    if (!racer || _racers.empty() || racer != Player() || racer->crashed)
        return;
    checkPoint->SetState(State::Active);
    const auto points = GetCheckPoints();
    if (const auto found = std::ranges::find(points, checkPoint); found != points.end())
        racer->SetCheckPointIndex(static_cast<int>(found - points.begin()));
    _timeInLastCheckPoint = _elapsedTime;
}

Ref<TrackCheckPoint> Track::GetLastActiveCheckPoints() {
    const auto points = GetCheckPoints();
    return At(points, GetLastActiveCheckPointIndex());
}

int Track::GetLastActiveCheckPointIndex() {
    const auto points = GetCheckPoints();
    const auto firstPassive = std::ranges::find_if_not(points, &TrackCheckPoint::IsReady);
    // With ready, ready, passive, ready, the first point that is not ready is at 2, so the result
    // is 1 and the last point is ignored. No ready point, or no point at all, gives -1, which is
    // raised to 0; so 0 does not prove that the first point was reached.
    return std::max(static_cast<int>(firstPassive - points.begin()) - 1, 0);
}

void Track::SetLastActiveCheckPointIndex(int newIndex) {
    // For index 1 of four points, 0 and 1 become active and 2 and 3 passive. A negative index
    // makes them all passive.
    for (int index = 0; const Ref<TrackCheckPoint>& point : GetCheckPoints())
        point->SetState(index++ <= newIndex ? State::Active : State::Passive);
}

void Track::ResetCheckPoints() {
    for (const Ref<TrackCheckPoint>& point : GetCheckPoints()) {
        point->Clear();
        point->SetState(State::Passive);
        // Assigned rather than added, so that repeated resets do not make one hit count several
        // times.
        point->OnTrigger = {this, &Track::SavePointOnTrigger};
        point->SetTrack(this);
    }
}

bool Track::HasPassedSecondCheckPoint() {
    const auto points = GetCheckPoints();
    return points.size() > 1 && points[1]->IsReady();
}

void Track::MovePlayerIndexToFinish() {
    Player()->SetCheckPointIndex(static_cast<int>(GetCheckPoints().size()) - 1);
}

} // namespace Karvo::Track
