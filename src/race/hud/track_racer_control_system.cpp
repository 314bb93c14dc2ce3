/*
 * Opens the window of on-screen controls for a race and makes it reachable through a shared
 * instance. Awake finds the track and publishes the system; Start then creates the window and
 * registers it with the track for the player's finish.
 */
#include "race/hud/track_system_base.h"
#include "race/track/track.h"

namespace Karvo::Track {

/// The window of the on-screen controls; its template holds the buttons.
class TrackRacerControlView final : public Quarnel::UI::UIViewBase {};

/// Shows the on-screen controls, when it has a template for them.
class TrackRacerControlSystem final : public TrackSystemBase {
public:
    // Gives the system whose Awake ran last.
    static Ref<TrackRacerControlSystem> Instance() { return *instance; }
    // Empty until Start has run, and for good when there is no template, so a caller has to test
    // it.
    const Ref<TrackRacerControlView>& View() const { return _trackRacerControlView; }

private:
    static const Registration registered;
    static inline PerBoot<Ref<TrackRacerControlSystem>> instance;

    void Awake() override {
        // The base finds _track, which Start uses without a test.
        TrackSystemBase::Awake();
        *instance = this;
    }

    void Start() override {
        // A missing template is a valid setup: the race goes on without these controls.
        if (!_trackRacerControlViewPrefab)
            return;
        _trackRacerControlView = CreateOwnWindow(_trackRacerControlViewPrefab);
        _track->DisableGameObjectByPlayerFinishedEvent(_trackRacerControlView->GetGameObject());
    }

    Ref<TrackRacerControlView> _trackRacerControlViewPrefab;
    Ref<TrackRacerControlView> _trackRacerControlView;
};

const Registration TrackRacerControlSystem::registered =
    Class<TrackRacerControlSystem>("Karvo.Track.TrackRacerControlSystem")
        .Field("_trackRacerControlViewPrefab", &TrackRacerControlSystem::_trackRacerControlViewPrefab)
        // Its former name, which older content has.
        .Field("_racerControlViewPrefab", &TrackRacerControlSystem::_trackRacerControlViewPrefab)
        .State("_trackRacerControlView", &TrackRacerControlSystem::_trackRacerControlView)
        .Property("instance", &TrackRacerControlSystem::Instance)
        .Property("TrackRacerControlView", &TrackRacerControlSystem::View);

namespace {

const auto view = Class<TrackRacerControlView>("Karvo.Track.TrackRacerControlView");

} // namespace
} // namespace Karvo::Track
