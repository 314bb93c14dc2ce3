/*
 * Puts the race's top bar on screen and connects its two restart buttons to the track. The
 * system's Awake publishes the instance, then Start makes the view from the prefab, and the code
 * that touches the buttons depends on that order. Presses go through Restart to the track, while
 * the checkpoint button is shown and hidden by events of the first racer. The leave button starts
 * hidden and is revealed by the act of asking the view for it.
 */
#include "engine/ui/button.h"
#include "race/hud/track_system_base.h"
#include "race/racer/racer.h"
#include "race/track/track.h"

namespace Karvo::Track {

class TrackTopBarView final : public Quarnel::UI::UIViewBase {
public:
    /// It stays hidden until someone asks for it.
    const Ref<Button>& LeaveButton() const {
        _leaveButton->GetGameObject()->SetActive(true);
        return _leaveButton;
    }
    const Ref<Button>& RestartButton() const { return _restartButton; }
    const Ref<Button>& RestartFromCheckPointButton() const { return _restartFromCheckPointButton; }

private:
    static const Registration registered;

    void Awake() override {
        UIViewBase::Awake();
        if (_leaveButton)
            _leaveButton->GetGameObject()->SetActive(false);
    }

    Ref<Button> _leaveButton;
    Ref<Button> _restartButton;
    Ref<Button> _restartFromCheckPointButton;
};

const Registration TrackTopBarView::registered =
    Class<TrackTopBarView>("Karvo.Track.TrackTopBarView")
        .Field("_leaveButton", &TrackTopBarView::_leaveButton)
        .Field("_restartButton", &TrackTopBarView::_restartButton)
        .Field("_restartFromCheckPointButton", &TrackTopBarView::_restartFromCheckPointButton)
        .Property("LeaveButton", &TrackTopBarView::LeaveButton)
        .Property("RestartButton", &TrackTopBarView::RestartButton)
        .Property("RestartFromCheckPointButton", &TrackTopBarView::RestartFromCheckPointButton);

/// Shows the top bar and wires its restart buttons. What the leave button does is up to the content.
class TrackTopBarSystem final : public TrackSystemBase {
public:
    static Ref<TrackTopBarSystem> Instance() { return *instance; }
    // Set in Start, while Instance() already answers after Awake; between the two a caller gets an
    // empty view.
    const Ref<TrackTopBarView>& View() const { return _view; }

private:
    static const Registration registered;
    static inline PerBoot<Ref<TrackTopBarSystem>> instance;

    void Awake() override {
        TrackSystemBase::Awake();
        *instance = this;
    }

    void Start() override {
        // The view has to exist before the lines below, which reach the buttons through it.
        _view = CreateOwnWindow(_trackTopBarViewPrefab);
        _track->DisableGameObjectByPlayerFinishedEvent(_view->GetGameObject());
        // Shown, and left for the content to wire.
        _view->LeaveButton()->onClick += {this, [] {}};
        _view->RestartButton()->onClick += {this, [this] { Restart(false); }};
        _track->OnAddedRacer += {this, &TrackTopBarSystem::OnAddedRacer};
        _view->RestartFromCheckPointButton()->onClick += {this, [this] { Restart(true); }};
    }

    void Restart(bool fromCheckPoint) const {
        // A press that comes when there is no track does nothing.
        if (_track)
            _track->Restart(fromCheckPoint);
    }

    void OnAddedRacer(const Ref<Racer>& racer) {
        // Lets the first racer through: with one in the list the handlers are added, with two the
        // method returns. This relies on the racer being in the list already when the event
        // arrives.
        if (!_track || _track->Racers().size() != 1)
            return;
        racer->playerSpawned += {this, [this] { ShowCheckPointButton(true); }};
        racer->playerFinished += {this, [this] { ShowCheckPointButton(false); }};
    }

    void ShowCheckPointButton(bool shown) const {
        // Racer events may come without a view, so it is tested before use.
        if (_view)
            _view->RestartFromCheckPointButton()->GetGameObject()->SetActive(shown);
    }

    Ref<TrackTopBarView> _trackTopBarViewPrefab;
    Ref<TrackTopBarView> _view;
};

const Registration TrackTopBarSystem::registered =
    Class<TrackTopBarSystem>("Karvo.Track.TrackTopBarSystem")
        .Field("_trackTopBarViewPrefab", &TrackTopBarSystem::_trackTopBarViewPrefab)
        .State("_view", &TrackTopBarSystem::_view)
        .Property("instance", &TrackTopBarSystem::Instance)
        .Property("TrackTopBarView", &TrackTopBarSystem::View);

} // namespace Karvo::Track
