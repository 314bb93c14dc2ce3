/*
 * Turns added positions into marks on the bar and keeps them current. TrackProgressData stores a
 * position and calls its listeners; TrackProgressView, once SetData has subscribed it, answers by
 * instantiating a mark under its container and hooking that mark to the source of its changes. For
 * a racer the source is the position's OnUpdate, which moves the mark; for a checkpoint it is the
 * checkpoint's OnChangedState, which only switches the mark's look.
 */
#include "race/hud/track_progress_view.h"

#include "race/track/check_point.h"

namespace Karvo::Track {
namespace {

using RacerType = TrackProgressData::RacerType;
using RacerPosition = TrackProgressData::RacerPosition;
using CheckPointPosition = TrackProgressData::TrackCheckPointPosition;
using RacerMark = TrackProgress_RacerPointSliderView;
using CheckPointMark = TrackProgress_CheckPointSliderView;

// The strings are set apart from the C++ names: the member type goes by "RacerType" and checkPoint
// by "TrackCheckPoint". Renaming a member therefore does not change its registered name.
const Registration types[] = {
    Enum<RacerType>("Karvo.Track.TrackProgressData.RacerType",
                    {{"Player", RacerType::Player}, {"Ghost", RacerType::Ghost}}),
    Class<RacerPosition>("Karvo.Track.TrackProgressData.RacerPosition")
        .Field("RacerType", &RacerPosition::type)
        .Field("Progress", &RacerPosition::Progress)
        .State("OnUpdate", &RacerPosition::OnUpdate)
        .Method("Update", &RacerPosition::Update),
    Class<CheckPointPosition>("Karvo.Track.TrackProgressData.TrackCheckPointPosition")
        .Field("TrackCheckPoint", &CheckPointPosition::checkPoint)
        .Field("Progress", &CheckPointPosition::Progress),
    Class<RacerMark>("Karvo.Track.TrackProgress_RacerPointSliderView"),
    Enum<CheckPointMark::State>(
        "Karvo.Track.TrackProgress_CheckPointSliderView.State",
        {{"Passive", CheckPointMark::State::Passive}, {"Active", CheckPointMark::State::Active}}),
};

} // namespace

const Registration TrackProgressData::registered =
    Class<TrackProgressData>("Karvo.Track.TrackProgressData")
        .Field("TrackDistance", &TrackProgressData::TrackDistance)
        .State("_racers", &TrackProgressData::_racers)
        .State("OnAddedRacerPosition", &TrackProgressData::OnAddedRacerPosition)
        .State("_checkPoints", &TrackProgressData::_checkPoints)
        .State("OnAddedTrackCheckPointPosition", &TrackProgressData::OnAddedTrackCheckPointPosition)
        .Method("AddRacerPosition", &TrackProgressData::AddRacerPosition)
        .Method("AddTrackSavePoint", &TrackProgressData::AddTrackSavePoint);

void TrackProgressData::AddRacerPosition(const Ref<RacerPosition>& position) {
    _racers.push_back(position);
    // MarkRacer runs from here and reads the type and the starting progress, so the caller fills
    // both in beforehand. A later progress needs Update on the position.
    OnAddedRacerPosition(position);
}

void TrackProgressData::AddTrackSavePoint(const Ref<TrackCheckPointPosition>& position) {
    _checkPoints.push_back(position);
    // The progress is read here for the only time, so it must be final before the call.
    OnAddedTrackCheckPointPosition(position);
}

// Both kinds of mark share the slider and SetProgress through this base, which is registered
// without a name string, while its two heirs have one each.
const Registration TrackProgressMark::registered = Class<TrackProgressMark>()
                                                       .Field("_slider", &TrackProgressMark::_slider)
                                                       .Method("SetProgress", &TrackProgressMark::SetProgress);

const Registration CheckPointMark::registered = Class<CheckPointMark>("Karvo.Track.TrackProgress_CheckPointSliderView")
                                                    .Field("_passiveState", &CheckPointMark::_passiveState)
                                                    .Field("_activeState", &CheckPointMark::_activeState)
                                                    .State("_state", &CheckPointMark::_state)
                                                    .Method("SetState", &CheckPointMark::SetState);

// Exactly one of the two objects is on after a switch. From Passive, a call with Active turns
// _passiveState off and _activeState on; the same call again returns at once. With force the
// objects are set even when the state is unchanged.
void CheckPointMark::SetState(State value, bool force) {
    if (value == _state && !force)
        return;
    _state = value;
    _passiveState->SetActive(value == State::Passive);
    _activeState->SetActive(value == State::Active);
}

const Registration TrackProgressView::registered =
    Class<TrackProgressView>("Karvo.Track.TrackProgressView")
        .Field("_racerOpponentPointSliderViewPrefab", &TrackProgressView::_racerOpponentPointSliderViewPrefab)
        .Field("_racerPointSliderViewPrefab", &TrackProgressView::_racerPointSliderViewPrefab)
        .Field("_checkPointSliderViewPrefab", &TrackProgressView::_checkPointSliderViewPrefab)
        .Field("_container", &TrackProgressView::_container)
        .Method("SetData", &TrackProgressView::SetData)
        .Method("CreateRacerPoint", &TrackProgressView::CreateRacerPoint)
        .Method("CreateRacerOpponentPoint", &TrackProgressView::CreateRacerOpponentPoint)
        .Method("CreateCheckPoint", &TrackProgressView::CreateCheckPoint);

// The view does not store the record. The link is held by the record's callbacks, with the view
// given as their owner.
void TrackProgressView::SetData(const Ref<TrackProgressData>& data) {
    data->OnAddedRacerPosition += {this, &TrackProgressView::MarkRacer};
    data->OnAddedTrackCheckPointPosition += {this, &TrackProgressView::MarkCheckPoint};
}

Ref<RacerMark> TrackProgressView::CreateRacerPoint() const {
    return Instantiate(_racerPointSliderViewPrefab, _container);
}

Ref<RacerMark> TrackProgressView::CreateRacerOpponentPoint() const {
    return Instantiate(_racerOpponentPointSliderViewPrefab, _container);
}

Ref<CheckPointMark> TrackProgressView::CreateCheckPoint() const {
    return Instantiate(_checkPointSliderViewPrefab, _container);
}

// The type is looked at once, to choose the template; a position whose type changes later keeps
// the mark it has. A type other than Player gets the opponent's mark.
void TrackProgressView::MarkRacer(const Ref<RacerPosition>& position) const {
    const Ref<RacerMark> mark = position->type == RacerType::Player ? CreateRacerPoint() : CreateRacerOpponentPoint();
    mark->SetProgress(position->Progress);
    // The position owns this callback, so a strong reference to the position inside it would be a
    // cycle that keeps it alive. The weak one can be followed without a test because the callback
    // runs from the position's own Update.
    position->OnUpdate += [mark, followed = Weak<RacerPosition>(position)] {
        // The callback stays on the position even if the mark goes away, so the mark is tested on
        // each call.
        if (mark)
            mark->SetProgress(followed->Progress);
    };
}

void TrackProgressView::MarkCheckPoint(const Ref<CheckPointPosition>& position) const {
    using State = CheckPointMark::State;
    const Ref<CheckPointMark> mark = CreateCheckPoint();
    mark->SetProgress(position->Progress);
    mark->SetState(State::Passive, false);
    // The look is read from the checkpoint at each change rather than toggled, so a checkpoint
    // that stops being ready goes back to Passive, and a repeated notice changes nothing.
    position->checkPoint->OnChangedState += [mark, checkPoint = position->checkPoint] {
        if (mark)
            mark->SetState(checkPoint->IsReady() ? State::Active : State::Passive, false);
    };
}

} // namespace Karvo::Track
