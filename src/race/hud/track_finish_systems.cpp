/*
 * Turns reaching the last checkpoint into a finished race, and a finished race into the finish
 * screen. The detection system calls Finish on the player, and the racer's finish event then leads
 * the other system to open its view. That view is filled from the task item and time held at that
 * moment, and a restart hides it again.
 */
#include "race/hud/track_finished_view.h"
#include "race/hud/track_system_base.h"
#include "race/racer/racer.h"
#include "race/track/check_point.h"
#include "race/track/track.h"

namespace Karvo::Track {

/// Finishes the player when the last checkpoint becomes active.
class TrackFinishDetectionSystem final : public TrackSystemBase {
    void Start() override {
        const std::vector<Ref<TrackCheckPoint>> checkPoints = _track->GetCheckPoints();
        // With four checkpoints this is index 3. The track needs at least one, since an empty list
        // gives -1.
        const Ref<TrackCheckPoint> finish = At(checkPoints, std::ssize(checkPoints) - 1);
        // The handler captures the track and the checkpoint by value, so it does not depend on
        // this system still being there.
        finish->OnChangedState += [track = _track, finish] {
            // The event reports any change of state, so the new state has to be tested.
            if (finish->IsReady())
                track->Player()->Finish();
        };
    }
};

/// Opens the finish screen when the player finishes, unless the track started by itself.
class TrackFinishedSystem final : public TrackUISystemBase<TrackFinishedView, TrackFinishedViewData> {
public:
    Task<> Initialize() override {
        if (!Track::AutoLoad()) {
            GetTrack()->OnAddedRacer += {this, &TrackFinishedSystem::OnAddedRacer};
            GetTrack()->OnRestart += {this, &TrackFinishedSystem::OnRestart};
        }
        co_return;
    }

    Ref<TrackFinishedView> OpenView(bool withHistory, bool show) override {
        const Ref<TrackFinishedView> view = TrackUISystemBase::OpenView(withHistory, show);
        // Raised after the base class has opened the view, so listeners run when it has been
        // created.
        OnShownView();
        return view;
    }

    void ViewConnectWithData(Ref<TrackFinishedView> view, bool force) override {
        TrackUISystemBase::ViewConnectWithData(view, force);
        // The event is looked up at the time of the click, so handlers added after the view was
        // connected are called too.
        view->OkeyButton()->onClick += {this, [this] { OnClickOkeyButton(); }};
    }

    Ref<TrackFinishedViewData> CreateViewData() override {
        const auto data = New<TrackFinishedViewData>();
        // The item is read when the data is created, so SetTaskData has to come before the view is
        // opened.
        data->meta = _taskMetaItem;
        data->elapsedTime = GetTrack()->ElapsedTimeMax;
        return data;
    }

    void SetTaskData(Ref<Quarnel::Server::ItemData> item) { _taskMetaItem = std::move(item); }

    void OnFinished() {
        // A finish during a pause opens nothing, and it is not remembered for later.
        if (!GetTrack()->IsPause)
            OpenView(false, true);
    }

    Callback<> OnShownView;
    Callback<> OnClickOkeyButton;

private:
    static const Registration registered;

    void OnAddedRacer(const Ref<Racer>& racer) {
        // Only a racer that is alone in the list when it is added gets the handler, so later ones
        // cannot open the screen.
        if (GetTrack()->Racers().size() == 1)
            racer->playerFinished += {this, &TrackFinishedSystem::OnFinished};
    }

    void OnRestart() const {
        // A restart can come before the screen was ever opened, when there is no view to hide.
        if (_view)
            _view->GetWindowView()->Hide(0, false);
    }

    Ref<Quarnel::Server::ItemData> _taskMetaItem;
};

const Registration TrackFinishedSystem::registered =
    Class<TrackFinishedSystem>("Karvo.Track.TrackFinishedSystem")
        .State("_taskMetaItem", &TrackFinishedSystem::_taskMetaItem)
        .State("OnShownView", &TrackFinishedSystem::OnShownView)
        .State("OnClickOkeyButton", &TrackFinishedSystem::OnClickOkeyButton)
        .Method("SetTaskData", &TrackFinishedSystem::SetTaskData)
        .Method("OnFinished", &TrackFinishedSystem::OnFinished);

namespace {

const auto detection = Class<TrackFinishDetectionSystem>("Karvo.Track.TrackFinishDetectionSystem");

} // namespace
} // namespace Karvo::Track
