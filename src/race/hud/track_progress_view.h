/*
 * Holds the record behind the progress bar and the views that draw it. The producer adds positions
 * to TrackProgressData, and its callbacks let TrackProgressView create a mark for each. After that
 * a racer's mark follows its position whenever Update is called, while a checkpoint's mark keeps
 * its place and changes only between two states.
 */
#pragma once

#include "engine/ui/slider.h"
#include "shell/views/ui_view_base.h"

namespace Karvo::Track {

class TrackCheckPoint;

/// What the progress bar shows. A progress is 0 at the start and 1 at the finish, and is not clamped.
class TrackProgressData final : public Object {
public:
    // Decides which of the view's two racer templates is used.
    enum class RacerType { Player, Ghost };

    // To move the mark, write Progress and then call Update; writing the field alone leaves the
    // mark where it was.
    struct RacerPosition final : Object {
        void Update() const { OnUpdate(); }

        RacerType type = RacerType::Player;
        float Progress = 0;
        Callback<> OnUpdate;
    };

    // Has no update callback, unlike a racer's position, because the mark's place is set once.
    struct TrackCheckPointPosition final : Object {
        Ref<TrackCheckPoint> checkPoint;
        float Progress = 0;
    };

    void AddRacerPosition(const Ref<RacerPosition>& position);
    void AddTrackSavePoint(const Ref<TrackCheckPointPosition>& position);

    // The distance along world x between the first and last checkpoints, without sign. The
    // progresses are already fractions, so the marks do not divide by it.
    float TrackDistance = 0;
    Callback<Ref<RacerPosition>> OnAddedRacerPosition;
    Callback<Ref<TrackCheckPointPosition>> OnAddedTrackCheckPointPosition;

private:
    static const Registration registered;

    std::vector<Ref<RacerPosition>> _racers;
    std::vector<Ref<TrackCheckPointPosition>> _checkPoints;
};

/// A mark on the bar: the handle of a slider.
class TrackProgressMark : public Scriptlet {
public:
    void SetProgress(float value) const { _slider->SetValue(value); }

private:
    static const Registration registered;

    Ref<Slider> _slider;
};

class TrackProgress_RacerPointSliderView final : public TrackProgressMark {};

class TrackProgress_CheckPointSliderView final : public TrackProgressMark {
public:
    enum class State { Passive, Active };

    // Does nothing when the state is unchanged, unless forced.
    void SetState(State value, bool force);

private:
    static const Registration registered;

    // Forced because _state already begins as Passive: an unforced call would return early and
    // leave both objects as the template has them.
    void Awake() override { SetState(State::Passive, true); }

    Ref<GameObject> _passiveState;
    Ref<GameObject> _activeState;
    State _state = State::Passive;
};

class TrackProgressView final : public Quarnel::UI::UIViewBase {
public:
    /// Only the positions that are added from now on get marks.
    void SetData(const Ref<TrackProgressData>& data);

    Ref<TrackProgress_RacerPointSliderView> CreateRacerPoint() const;
    Ref<TrackProgress_RacerPointSliderView> CreateRacerOpponentPoint() const;
    Ref<TrackProgress_CheckPointSliderView> CreateCheckPoint() const;

private:
    static const Registration registered;

    void MarkRacer(const Ref<TrackProgressData::RacerPosition>& position) const;
    void MarkCheckPoint(const Ref<TrackProgressData::TrackCheckPointPosition>& position) const;

    Ref<TrackProgress_RacerPointSliderView> _racerOpponentPointSliderViewPrefab;
    Ref<TrackProgress_RacerPointSliderView> _racerPointSliderViewPrefab;
    Ref<TrackProgress_CheckPointSliderView> _checkPointSliderViewPrefab;
    // The parent of the marks, for racers and checkpoints alike.
    Ref<Transform> _container;
};

} // namespace Karvo::Track
