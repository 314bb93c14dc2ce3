/*
 * Carries the track's elapsed time to the timer window every frame. Start opens the window,
 * connects it to a fresh record and only then adds ReadClock to _onUpdate; until that point Update
 * has nothing to run.
 */
#include "race/hud/track_system_base.h"
#include "race/hud/track_timer_view.h"
#include "race/track/track.h"

namespace Karvo::Track {

/// Shows the race clock.
class TrackTimerSystem final : public TrackSystemBase {
public:
    static Ref<TrackTimerSystem> Instance() { return *instance; }

private:
    static const Registration registered;
    static inline PerBoot<Ref<TrackTimerSystem>> instance;

    void Awake() override {
        // Start relies on the track that the base looks up here.
        TrackSystemBase::Awake();
        *instance = this;
    }

    void Start() override {
        // Only a window created here is destroyed with the system; a view set beforehand is left
        // alone.
        if (!_trackTimerView)
            _trackTimerView = CreateOwnWindow(_trackTimerViewPrefab);
        _track->DisableGameObjectByPlayerFinishedEvent(_trackTimerView->GetGameObject());
        _trackTimerData = New<TrackTimerData>();
        _trackTimerView->SetData(_trackTimerData);
        _onUpdate += {this, &TrackTimerSystem::ReadClock};
    }

    void Update() override { _onUpdate(); }

    void ReadClock() const {
        // The view reads Time from inside the Update call, so the new value has to be written
        // first.
        _trackTimerData->Time = _track->ElapsedTime();
        _trackTimerData->Update();
    }

    Ref<TrackTimerView> _trackTimerViewPrefab;
    Ref<TrackTimerView> _trackTimerView;
    Ref<TrackTimerData> _trackTimerData;
    Callback<> _onUpdate;
};

const Registration TrackTimerSystem::registered =
    Class<TrackTimerSystem>("Karvo.Track.TrackTimerSystem")
        .Field("_trackTimerViewPrefab", &TrackTimerSystem::_trackTimerViewPrefab)
        .Field("_trackTimerView", &TrackTimerSystem::_trackTimerView)
        .State("_trackTimerData", &TrackTimerSystem::_trackTimerData)
        .State("_onUpdate", &TrackTimerSystem::_onUpdate)
        .Property("instance", &TrackTimerSystem::Instance);

} // namespace Karvo::Track
