/*
 * Feeds the progress bar with fractions of the track. Start creates the record, hands it to the
 * view, looks for a rail and then adds the inner checkpoints and the racers; the record's
 * callbacks make the view create a mark for each addition. A bound racer leaves a callback in
 * _onUpdate, and LateUpdate runs these to write the new progress and announce it. Checkpoints are
 * measured once, in Start, and do not move afterwards.
 */
#include "race/hud/track_progress_view.h"
#include "race/hud/track_system_base.h"
#include "race/racer/racer.h"
#include "race/racer/track_rail_follow.h"
#include "race/track/check_point.h"
#include "race/track/track.h"
#include "vehicle/assembly/vehicle.h"

namespace Karvo::Track {

/// Shows how far along the track its checkpoints and racers are: by the rail, or else by world x.
class TrackProgressSystem final : public TrackSystemBase {
public:
    using RacerType = TrackProgressData::RacerType;

    /// Gives a racer its marker, once.
    void BindPlayerRacer(RacerType type, const Ref<Racer>& racer) {
        // A racer can come both from the OnAddedRacer callback and from the loop in Start. The
        // second binding is ignored, and the type given first stays.
        if (std::ranges::find(_racers, racer) != _racers.end())
            return;
        _racers.push_back(racer);
        const auto position = New<TrackProgressData::RacerPosition>();
        position->type = type;
        // The view chooses the mark's template while the position is being added, so the type has
        // to be set by now.
        _trackProgressData->AddRacerPosition(position);
        // The callback is mutable because it keeps its own follower between calls: one successful
        // search serves the later frames.
        _onUpdate += {this, [this, racer, position, follower = Ref<TrackRailFollow>()]() mutable {
                          // A crashed racer's mark stands still at its last progress until the
                          // flag clears.
                          if (!racer || racer->crashed)
                              return;
                          if (const auto progress = _trackRail ? RailProgress(*racer, position->type, follower)
                                                               : StraightProgress(*racer)) {
                              position->Progress = *progress;
                              position->Update();
                          }
                      }};
    }

private:
    static const Registration registered;

    void Start() override {
        // A view that was set beforehand is used as it is, and does not join the windows that
        // OnDestroy takes along.
        if (!_trackProgressView)
            _trackProgressView = CreateOwnWindow(_trackProgressViewPrefab);
        _track->DisableGameObjectByPlayerFinishedEvent(_trackProgressView->GetGameObject());

        const std::vector<Ref<TrackCheckPoint>> checkPoints = _track->GetCheckPoints();
        _startPointPositionX = At(checkPoints, 0)->GetTransform()->Position().x;
        _trackDistance = std::abs(checkPoints.back()->GetTransform()->Position().x - _startPointPositionX);
        _trackProgressData = New<TrackProgressData>();
        _trackProgressData->TrackDistance = _trackDistance;
        // This has to precede the first added position, since the view learns of positions through
        // the record's callbacks alone.
        _trackProgressView->SetData(_trackProgressData);

        // MarkCheckPoint chooses its measure by the rail, so the rail is looked up before the
        // loop.
        _trackRail = SceneManager::FindComponent<TrackRail>();
        // The first and last checkpoints are the ends of the bar and get no mark: of four, indexes
        // 1 and 2 get one; of two, none.
        for (size_t i = 1; i + 1 < checkPoints.size(); ++i)
            MarkCheckPoint(checkPoints[i]);

        _track->OnAddedRacer += {this, &TrackProgressSystem::OnAddedRacer};
        // The loop walks a copy, so a change to the track's own list meanwhile does not disturb
        // it.
        for (const Ref<Racer>& racer : std::vector(_track->Racers()))
            BindPlayerRacer(racer == _track->Player() ? RacerType::Player : RacerType::Ghost, racer);
    }

    void LateUpdate() override { _onUpdate(); }

    // Start compares with the track's player, but here the count decides: the racer is the player
    // when the track lists exactly one at this moment, and a ghost otherwise.
    void OnAddedRacer(const Ref<Racer>& racer) {
        if (_track)
            BindPlayerRacer(_track->Racers().size() == 1 ? RacerType::Player : RacerType::Ghost, racer);
    }

    void MarkCheckPoint(const Ref<TrackCheckPoint>& checkPoint) const {
        const Vector3 place = checkPoint->GetTransform()->Position();
        const auto position = New<TrackProgressData::TrackCheckPointPosition>();
        position->checkPoint = checkPoint;
        if (_trackRail) {
            const Ref<TrackRail::RailItem> nearest = _trackRail->FindNearestItem(place, nullptr);
            // The checkpoint takes the place of its nearest rail item: an item at 150 on a rail of
            // 600 gives 0.25.
            position->Progress = nearest->distance / _trackRail->distance;
        } else {
            position->Progress = ProgressAt(place);
        }
        _trackProgressData->AddTrackSavePoint(position);
    }

    /// Without a distance to go by, everything stays at the start.
    float ProgressAt(Vector3 place) const {
        // With the start at x = 10 and a distance of 200, x = 60 gives 0.25 and x = 250 gives 1.2.
        return _trackDistance > 0 ? (place.x - _startPointPositionX) / _trackDistance : 0;
    }

    float StraightProgress(const Racer& racer) const {
        const Ref<Vehicle::Vehicle>& vehicle = racer.GetVehicle();
        return ProgressAt((vehicle->View() ? vehicle->View() : vehicle->GetGameObject())->GetTransform()->Position());
    }

    /// `follower` is looked for until it is found.
    static std::optional<float> RailProgress(const Racer& racer, RacerType type, Ref<TrackRailFollow>& follower) {
        if (!follower)
            follower = racer.GetComponentInChildren<TrackRailFollow>();
        // An empty result makes the caller keep the last progress. The player also needs a current
        // rail item, while a ghost's follower is read without one.
        if (!follower || (type == RacerType::Player && !follower->CurrentRailItem()))
            return std::nullopt;
        return follower->Progress();
    }

    Ref<TrackProgressView> _trackProgressViewPrefab;
    Ref<TrackProgressView> _trackProgressView;
    Callback<> _onUpdate;
    Ref<TrackProgressData> _trackProgressData;
    Ref<TrackRail> _trackRail;
    float _startPointPositionX = 0;
    float _trackDistance = 0;
    std::vector<Ref<Racer>> _racers;
};

const Registration TrackProgressSystem::registered =
    Class<TrackProgressSystem>("Karvo.Track.TrackProgressSystem")
        .Field("_trackProgressViewPrefab", &TrackProgressSystem::_trackProgressViewPrefab)
        .Field("_trackProgressView", &TrackProgressSystem::_trackProgressView)
        .State("_onUpdate", &TrackProgressSystem::_onUpdate)
        .State("_trackProgressData", &TrackProgressSystem::_trackProgressData)
        .State("_trackRail", &TrackProgressSystem::_trackRail)
        .State("_startPointPositionX", &TrackProgressSystem::_startPointPositionX)
        .State("_trackDistance", &TrackProgressSystem::_trackDistance)
        .State("_racers", &TrackProgressSystem::_racers)
        .Method("BindPlayerRacer", &TrackProgressSystem::BindPlayerRacer);

} // namespace Karvo::Track
