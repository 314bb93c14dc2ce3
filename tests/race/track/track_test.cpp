/*
 * Rides bikes along a straight track and checks the race around them: checkpoints, crashes,
 * pauses, restarts, recording, ghosts and the loading of test racers. The fixture opens a track
 * from JSON and, for a whole race, initialises it, adds a racer, ties the test controls to its
 * bike, then spawns and runs. Replay tests first ride and finish, take the snapshot of the run,
 * give it to a ghost, and spawn and run the same track again. Asynchronous work is driven to its
 * end with Finish.
 */
#include "race/track/track.h"

#include "engine/input/input.h"

#include "race/racer/racer.h"
#include "race/racer/racer_boost_component.h"
#include "race/racer/track_rail_follow.h"
#include "race/racer/track_recording.h"
#include "race/recording/record_scheme.h"
#include "race/track/check_point.h"
#include "race/volumes/track_test_racer.h"
#include "shell/windows/ui_manager.h"
#include "vehicle/bike_test.h"
#include "vehicle/rider/character.h"

namespace Karvo::Track {
namespace {

using testing::ElementsAre;

/// A straight track whose checkpoints stand 20 apart, listed out of order.
class TrackTest : public Vehicle::BikeTest {
protected:
    // Automatic start is switched off so that an opened track makes no racers of its own. The
    // contents and the tag container are in place before a test makes its first ghost.
    TrackTest() {
        Track::DisableAutoStart();
        AddContent("TrackSystems", R"({"asset": {"type": "Quarnel.Utils.ListGameObjects"}})");
        AddContent("GhostMaterial", R"({"asset": {"type": "Zendra.Material"}})");
        AddContent("GhostNameView", R"({"template": {"name": "Tag", "components": [
            {"type": "Zendra.RectTransform"}, {"type": "Zendra.Image"}, {"type": "Zendra.Label"},
            {"type": "Karvo.Vehicle.Code.GhostNameView", "_iconImage": {"object": ""}, "_nameText": {"object": ""}}]}})");
        Spawn(R"({"name": "Tags", "components": [{"type": "Zendra.RectTransform"},
            {"type": "Karvo.Vehicle.Code.BeforeGameLayerContainerComponent"}]})");
    }

    // The points are listed out of order on purpose, to make the sorting visible. Turned by 90
    // degrees, each box is 10 wide across the track and 1 thick along it, so the one at 20 spans x
    // from 19.5 to 20.5.
    void Open(bool withRail = true) {
        std::string points;
        for (const int x : {40, 0, 60, 20})
            points +=
                fmt::format(R"(, {{"name": "Point", "position": [{}, 0, 0], "rotation": [0, 90, 0], "components": [
                {{"type": "Zendra.BoxCollider", "size": [10, 10, 1], "isTrigger": true}},
                {{"type": "Karvo.Track.TrackCheckPoint"}}]}})",
                            x);
        const auto root = Spawn(fmt::format(R"({{"name": "Track", "components": [{{"type": "Karvo.Track.Track"}}],
            "children": [{{"name": "Rail", "components": [
                {{"type": "Zendra.Spline", "points": [[-10, 0, 0], [50, 0, 0], [150, 0, 0]]}},
                {{"type": "Karvo.Track.TrackRail", "_spline": {{"object": "Track/Rail"}}}}]}} {}]}})",
                                            points));
        track = root->GetComponent<Track>();
        // The rail is part of the scene in either case, but the track knows it only through this
        // call. Without it the track has to order its points in another way.
        if (withRail)
            track->SetTrackRail(root->GetComponentInChildren<TrackRail>());
    }

    /// On a bike loaded whole, or on the modular "NewVehicle".
    Ref<Racer> AddRacer(const std::string& bikeKind = "Trial") {
        Ref<Racer> racer;
        if (bikeKind == "NewVehicle") {
            const Ref<Vehicle::Vehicle> vehicle = MakeBike(bikeKind);
            // The modular bike is built first and the racer made around it; only then is the bike
            // switched on. The other kinds are loaded by key together with the racer.
            racer = Finish(Racer::CreateFrom("Sam", "", vehicle, "Sam", {}));
            vehicle->GetGameObject()->SetActive(true);
        } else {
            racer = Finish(Racer::Create("Sam", "", bikeKind));
        }
        // The follower has to be on the bike before the racer joins the track in the next line.
        racer->GetVehicle()->DynamicObject()->GetOrAddComponent<TrackRailFollow>();
        Finish(track->AddRacer(racer));
        return racer;
    }

    // The order is part of the set-up: the track is initialised before racers join, and all of
    // them are spawned before the run starts. The updater carries the test's controls to the bike,
    // without which RideTo would move nothing.
    void StartRace(const std::string& bikeKind = "Trial") {
        Open();
        Finish(track->Init2());
        player = AddRacer(bikeKind);
        bike = player->GetVehicle()->GetDynamic();
        updater = GameObject::Create()->AddComponent<Vehicle::VehicleInputUpdater>();
        updater->sourceTag = controls->tag;
        updater->listener = bike;
        Finish(track->Spawn(false));
        Finish(track->Run());
    }

    struct FinishedRun {
        float time;
        float x;
        Ref<Track::RacerShapshot> snapshot;
    };

    /// Rides to the second checkpoint and finishes there; the run's record is taken a second later.
    [[nodiscard]] std::optional<FinishedRun> FinishAtTheSecondCheckPoint() {
        // Failure is reported through an empty result because a fatal assertion cannot leave a
        // function that returns a value. The caller asserts on it.
        if (!RideTo(2))
            return std::nullopt;
        player->Finish();
        // Time and place are taken at the finish, before the extra second in which the bike may
        // roll on.
        FinishedRun run{track->ElapsedTime(), Position().x, nullptr};
        StepSeconds(1);
        run.snapshot = track->GetRacerShapshot();
        return run;
    }

    // Rides with a fixed throttle until the racer's index equals the given one, and gives up at
    // the bound. The indices count from the start: 0 is the point at x = 0, 1 the one at 20 and 3
    // the last, at 60. The controls are released on failure too.
    [[nodiscard]] bool RideTo(int checkPoint) {
        controls->held.forwardThrottle = 0.6f;
        const bool arrived = StepUntil([&] { return player->checkPointIndex == checkPoint; }, 900);
        controls->held.Clear();
        return arrived;
    }

    Ref<Track> track;
    Ref<Racer> player;
};

TEST_F(TrackTest, CheckPointsAreOrderedAlongTheRailOrByX) {
    // Each pass opens a track of its own. The points stand in a line, so both ways of ordering
    // must give the same result.
    for (const bool withRail : {true, false}) {
        Open(withRail);
        std::vector<float> places;
        for (const auto& point : track->GetCheckPoints())
            places.push_back(point->GetTransform()->Position().x);
        EXPECT_THAT(places, ElementsAre(0, 20, 40, 60));
        // The rail begins at x = -10, so the point at 20 lies 30 along it. Without a rail the
        // distance stays 0.
        EXPECT_NEAR(track->GetCheckPoints()[1]->Distance(), withRail ? 30 : 0, 0.5f);

        track->SetLastActiveCheckPointIndex(1);
        // Point 2 is still passive, so making point 3 active leaves a gap and the last active
        // index remains 1.
        track->GetCheckPoints()[3]->SetState(TrackCheckPoint::State::Active);
        EXPECT_EQ(track->GetLastActiveCheckPointIndex(), 1);
    }
}

TEST_F(TrackTest, TheLastActiveCheckPointEndsTheLeadingRunOfActiveOnes) {
    Open();
    // Only an unbroken run from the first point counts: with 0, 1 and 3 active the answer is 1,
    // and with 1 and 2 it is 0. Where nothing is active the first point is returned, not null.
    const struct {
        std::vector<int> active;
        int expected;
    } cases[] = {{{}, 0}, {{0}, 0}, {{0, 1}, 1}, {{0, 1, 3}, 1}, {{1, 2}, 0}, {{0, 1, 2, 3}, 3}};
    const std::vector<Ref<TrackCheckPoint>> points = track->GetCheckPoints();
    for (const auto& [active, expected] : cases) {
        // All rows share one track, so the marks of the row before have to be cleared.
        for (const auto& point : points)
            point->SetState(TrackCheckPoint::State::Passive);
        for (const int index : active)
            points[index]->SetState(TrackCheckPoint::State::Active);
        EXPECT_EQ(track->GetLastActiveCheckPoints(), points[expected]) << testing::PrintToString(active);
    }
}

TEST_F(TrackTest, ACheckPointReportsAnEntryOnlyWhilePassiveAndItsTrackRuns) {
    Open();
    const Ref<TrackCheckPoint> point = track->GetCheckPoints()[1];
    // The point asks its track whether it is paused, so it needs one. The race itself is not run
    // here; the absence of a pause is enough for a report.
    point->SetTrack(track);
    std::vector<std::string> entered;
    point->OnTrigger += [&](const Ref<TrackCheckPoint>& reporter, const Ref<GameObject>& object) {
        EXPECT_EQ(reporter, point);
        entered.push_back(object->Name());
    };
    const struct {
        const char* name;
        TrackCheckPoint::State state;
        bool paused;
        bool reported;
    } cases[] = {
        {"passive", TrackCheckPoint::State::Passive, false, true},
        {"passed already", TrackCheckPoint::State::Active, false, false},
        {"passive on a paused track", TrackCheckPoint::State::Passive, true, false},
    };
    for (const auto& [name, state, paused, reported] : cases) {
        SCOPED_TRACE(name);
        point->SetState(state);
        track->SetPause(paused);
        entered.clear();
        // It falls into the volume and stays there.
        const auto ball = Spawn(R"({"name": "Ball", "position": [20, 8, 0], "components": [
            {"type": "Zendra.SphereCollider", "radius": 0.2}, {"type": "Zendra.Rigidbody"}]})");
        StepSeconds(1.5f);
        // Confirms that the ball has come down into the volume, so that a missing report is due to
        // the state or the pause and not to a ball that never arrived.
        ASSERT_LT(ball->GetTransform()->Position().y, 1);
        EXPECT_EQ(entered, reported ? std::vector<std::string>{"Ball"} : std::vector<std::string>{});
        // The ball goes before the pause is lifted; otherwise it would still be inside when the
        // next row begins.
        DestroyImmediate(ball);
        track->SetPause(false);
    }
}

TEST_F(TrackTest, ALampLightsBeforeItsSpinAndGoesDarkAfterIt) {
    const auto root = Spawn(R"({"name": "Lamp", "components": [{"type": "Zendra.MeshRenderer"},
        {"type": "Karvo.Track.CheckpointVisual", "lamp": {"object": "Lamp"}, "light": {"object": "Lamp/Glow"},
         "head": {"object": "Lamp/Head"}}, {"type": "Karvo.Track.TrackCheckPoint", "_visual": {"object": "Lamp"}}],
        "children": [{"name": "Glow", "components": [{"type": "Zendra.MeshRenderer"}]}, {"name": "Head"}]})");
    const auto visual = root->GetComponent<CheckpointVisual>();
    const auto point = root->GetComponent<TrackCheckPoint>();
    // Two distinct materials let the test tell lit from dark by identity, without looking at any
    // colour.
    visual->On = New<Material>();
    visual->Off = New<Material>();
    Step();
    // Lamp and light must agree. If only one of them had switched, neither shows(true) nor
    // shows(false) would hold.
    const auto shows = [&](bool on) {
        return visual->lamp->SharedMaterial() == (on ? visual->On : visual->Off) && visual->light->Enabled() == on;
    };
    EXPECT_TRUE(shows(false));
    using enum TrackCheckPoint::State;
    // Each row goes on from the last; its states come a quarter of a spin apart.
    const struct {
        const char* name;
        std::vector<TrackCheckPoint::State> states;
    } cases[] = {
        {"passed", {Active}},
        {"reset and passed again within one spin", {Passive, Active}},
        {"reset", {Passive}},
    };
    for (const auto& [name, states] : cases) {
        SCOPED_TRACE(name);
        for (const auto state : states) {
            point->SetState(state);
            StepSeconds(0.25f);
            EXPECT_TRUE(shows(true)) << "lit during the spin either way";
            // The head is half round after a quarter second for each state, also for the second
            // one in a row, so every change starts the spin afresh.
            EXPECT_NEAR(Quaternion::Angle(visual->head->LocalRotation(), Quaternion::Euler(0, 180, 0)), 0, 10);
        }
        // Counted from the last state this makes 0.25 + 0.8 = 1.05 s, just past a spin of one
        // second. The lamp then shows the lasting state: in the second row the end of the first,
        // abandoned spin must not leave it dark.
        StepSeconds(0.8f);
        EXPECT_TRUE(shows(point->IsReady()));
        EXPECT_EQ(visual->head->LocalRotation(), Quaternion::Identity);
    }
}

// The instance is the track opened last. Destroying the older one must not clear it, and once the
// live one is gone nothing takes its place.
TEST_F(TrackTest, DestroyingAnOlderTrackLeavesTheLiveOne) {
    Open();
    const Ref<Track> older = track;
    Open();
    DestroyImmediate(older->GetGameObject());
    EXPECT_EQ(Track::Instance(), track);
    DestroyImmediate(track->GetGameObject());
    EXPECT_FALSE(Track::Instance().IsAssigned());
}

TEST_F(TrackTest, FailuresThatNobodyAwaitsAreLogged) {
    Open();
    // The returned task is dropped, so its error has no caller to reach. It must turn up in the
    // log by the next step.
    track->Restart(false);
    Step();
    EXPECT_EQ(TakeFailures().size(), 1u) << "there is no racer to spawn";
}

TEST_F(TrackTest, TheGameLayerTakesOverFromTheLobbyOnlyOnceTheAwaitedWorkSucceeds) {
    Spawn(R"({"name": "Ui", "components": [{"type": "Zendra.RectTransform"}, {"type": "Zendra.Canvas"},
        {"type": "Quarnel.UIManager"}], "children": [
        {"name": "Lobby", "components": [{"type": "Zendra.RectTransform"}, {"type": "Quarnel.GUILayer"}]},
        {"name": "Game", "active": false, "components": [{"type": "Zendra.RectTransform"}, {"type": "Quarnel.GUILayer"}]}]})");
    Open();
    const auto shown = [](std::string_view layer) {
        return Quarnel::UIManager::GetLayer(layer)->GetGameObject()->ActiveSelf();
    };
    // The failing pass comes first because it leaves the lobby in view. After the successful one
    // the layers are swapped, and the check during the wait would no longer hold.
    for (const bool fails : {true, false}) {
        const TaskSource<> loading;
        track->WaitUntilLoadedUIManager(loading.GetTask());
        // The work is still pending here, so nothing may have changed yet.
        Step();
        EXPECT_TRUE(shown("Lobby") && !shown("Game"));
        if (fails)
            loading.SetError(std::make_exception_ptr(InvalidOperationError("The UI did not load.")));
        else
            loading.SetResult();
        Step();
        EXPECT_EQ(shown("Lobby"), fails);
        EXPECT_EQ(shown("Game"), !fails);
        EXPECT_EQ(TakeFailures().size(), fails ? 1u : 0u);
    }
}

TEST_F(TrackTest, ACrashRespawnsAtTheCheckPointAndTheRunReplaysOnAGhost) {
    StartRace();
    ASSERT_TRUE(RideTo(1));
    const float checkPointTime = track->ElapsedTime();
    StepSeconds(0.5f);
    player->Kill(true);
    StepSeconds(3.9f);
    // The racer waits four seconds after a crash. At 3.9 s it is still down, and the bound in the
    // next line leaves a little room for the moment it comes back.
    EXPECT_FALSE(track->TrackIsStartedAndIsNotFinishedAndRacerIsAlive());
    ASSERT_TRUE(StepUntil([&] { return !player->crashed; }, 20));
    EXPECT_NEAR(Position().x, 20, 0.5f);
    // The clock goes back with the racer: neither the half second ridden after the checkpoint nor
    // the wait counts towards the run.
    EXPECT_NEAR(track->ElapsedTime(), checkPointTime, 0.1f);

    ASSERT_TRUE(RideTo(3));
    player->Finish();
    const float finishTime = track->ElapsedTime();
    StepSeconds(1);
    // The time of the finish is kept while another second passes.
    EXPECT_EQ(track->ElapsedTimeMax, finishTime);
    const auto snapshot = track->GetRacerShapshot();

    // The ghost joins as an ordinary racer, is converted and then gets the record. All three come
    // before the spawn and the run that start its replay.
    const auto ghost = AddRacer();
    ASSERT_TRUE(Finish(Racer::ConvertToGhost(ghost, "Ghost", "")));
    ghost->SetRecord(snapshot->record, snapshot->recordVersion);
    Finish(track->Spawn(false));
    Finish(track->Run());
    StepSeconds(finishTime);
    // The last point stands at 60, but its volume begins at 59.5 and the bike reaches into it
    // before its own position does, so the run ends a little short of 60.
    EXPECT_NEAR(ghost->GetVehicle()->View()->GetTransform()->Position().x, 59, 2);
    EXPECT_EQ(track->GetLastActiveCheckPointIndex(), 0) << "ghosts pass no checkpoints";
}

/// A sample of the recorded objects of a vehicle: the root where it stands, the others by name where they stand on
/// their parents.
struct Pose {
    // Stays false in the empty slots that a resize creates, which lets the test notice a frame for
    // which no pose was taken.
    bool taken = false;
    float time = 0;
    bool crashed = false;
    Vector3 rootPosition;
    Quaternion rootRotation;
    std::map<std::string, Vector3> parts;

    // The root is compared in the world and left out of the parts, which are compared on their
    // parents, so an error of the root is not counted again in each part. The names are the keys;
    // of two parts with one name the later would win.
    static Pose Of(const Ref<Transform>& root, float time, bool crashed) {
        Pose pose{true, time, crashed, root->Position(), root->Rotation(), {}};
        for (const auto& part :
             root->GetGameObject()->GetComponentsInChildren<Quarnel::Recording::GameObjectRecordDataComponent>()) {
            if (part->GetTransform() != root)
                pose.parts[part->Name()] = part->GetTransform()->LocalPosition();
        }
        return pose;
    }

    /// What a replay shows between two samples.
    static Pose Blend(const Pose& from, const Pose& to, float time) {
        const float progress = (time - from.time) / (to.time - from.time);
        Pose pose{true,
                  time,
                  from.crashed,
                  Vector3::Lerp(from.rootPosition, to.rootPosition, progress),
                  Quaternion::Lerp(from.rootRotation, to.rootRotation, progress),
                  {}};
        for (const auto& [name, place] : from.parts)
            pose.parts[name] = Vector3::Lerp(place, to.parts.at(name), progress);
        return pose;
    }
};

// The parameter is the kind of bike, so that the same ride covers one loaded whole and one
// assembled from parts.
class TrackReplayTest : public TrackTest, public testing::WithParamInterface<std::string> {};

TEST_P(TrackReplayTest, ARunWithACrashReplaysOnAGhostWithinACentimetreOfEachSample) {
    StartRace(GetParam());
    const Ref<Transform> recordedRoot = bike->GetTransform();
    // A frame that a rewind drops is replaced by the next one at its place.
    std::vector<Pose> recorded;
    bool recording = true;
    const Ref<Quarnel::Recording::RecordData> record =
        track->GetComponent<TrackRecordingRacer>()->Recording()->GetRecordData();
    record->OnFrameAdded += [&] {
        if (!recording)
            return;
        // Keeps the pose at the same index as its frame. When a rewind cuts the record from 30
        // frames to 12, the next frame is the 13th, so the list is cut to 12 and the pose
        // appended. On the first call there are two frames, and the resize leaves an empty slot
        // for the one not seen.
        recorded.resize(record->FrameDatas.size() - 1);
        recorded.push_back(Pose::Of(recordedRoot, record->FrameDatas.back().elapsedTime, player->crashed));
    };

    ASSERT_TRUE(RideTo(1));
    const Vector3 checkPoint = track->GetCheckPoints()[1]->GetTransform()->Position();
    StepSeconds(0.5f);
    player->Kill(true);
    StepSeconds(3.9f);
    EXPECT_TRUE(player->crashed) << "it waits 4 seconds";
    ASSERT_TRUE(StepUntil([&] { return !player->crashed; }, 20));
    EXPECT_NEAR(Position().x, checkPoint.x, 0.5f);
    ASSERT_TRUE(RideTo(3));
    player->Finish();
    const float finishTime = track->ElapsedTime();
    StepSeconds(1);
    // From here on the samples are the fixed expectation, and frames added during the second race
    // must not change them.
    recording = false;
    const auto snapshot = track->GetRacerShapshot();
    // The first frame came before the recorder was watched.
    recorded.erase(recorded.begin());
    // With the first slot gone, an empty one left in the list would mean that a frame was added
    // without a report.
    ASSERT_TRUE(std::ranges::all_of(recorded, &Pose::taken));
    // At five frames a second a run of 10 s must leave more than 48 samples. The margin covers the
    // frame removed above and the rounding at the end.
    ASSERT_GT(recorded.size(), 5 * finishTime - 2);

    const auto ghost = AddRacer(GetParam());
    ASSERT_TRUE(Finish(Racer::ConvertToGhost(ghost, "Ghost", "")));
    ghost->SetRecord(snapshot->record, snapshot->recordVersion);
    const Ref<Vehicle::Vehicle> vehicle = ghost->GetVehicle();
    // The replay moves the view where the vehicle has one, and otherwise the dynamic object
    // itself, so the pose has to be read from the same one.
    const Ref<Transform> replayedRoot = (vehicle->View() ? vehicle->View() : vehicle->DynamicObject())->GetTransform();
    const auto reader = track->GetComponent<TrackReadingRacer>()->Reading();
    Finish(track->Spawn(false));
    Finish(track->Run());

    float worstDistance = 0;
    float worstAngle = 0;
    std::set<size_t> replayed;
    // Goes on for a second past the finish, so that the replay gets through the last interval as
    // well.
    for (int frame = 0; frame < Math::RoundToInt((finishTime + 1) / FrameSeconds); ++frame) {
        Step();
        // The reader's own clock is used and not the track's, so a shift between the two does not
        // count as an error of the pose.
        const float time = reader->ElapsedTimeDebug();
        const auto after = std::ranges::find_if(recorded, [&](const Pose& pose) { return pose.time >= time; });
        // At the first sample there is none before it to blend from, and past the last there is
        // none to blend towards.
        if (after == recorded.begin() || after == recorded.end())
            continue;
        replayed.insert(after - recorded.begin());
        const Pose expected = Pose::Blend(*(after - 1), *after, time);
        const Pose shown = Pose::Of(replayedRoot, time, ghost->crashed);
        EXPECT_EQ(shown.crashed, expected.crashed) << "at " << time << " s";
        worstDistance = std::max(worstDistance, Vector3::Distance(shown.rootPosition, expected.rootPosition));
        worstAngle = std::max(worstAngle, Quaternion::Angle(shown.rootRotation, expected.rootRotation));
        for (const auto& [name, place] : expected.parts) {
            ASSERT_TRUE(shown.parts.contains(name)) << name;
            worstDistance = std::max(worstDistance, Vector3::Distance(shown.parts.at(name), place));
        }
    }
    // The set holds the index of the later sample of each interval that was seen, so n samples
    // give n - 1 entries. A replay that skipped a stretch would pass the distance checks but fail
    // here.
    EXPECT_EQ(replayed.size(), recorded.size() - 1) << "the replay passes every sample";
    EXPECT_LT(worstDistance, 0.01f);
    EXPECT_LT(worstAngle, 1.0f);
    EXPECT_EQ(track->GetLastActiveCheckPointIndex(), 0) << "ghosts pass no checkpoints";
}

INSTANTIATE_TEST_SUITE_P(BikeKinds, TrackReplayTest, testing::Values("Trial", "NewVehicle"));

TEST_F(TrackTest, AGhostMadeFromKeysReplaysARunOfItsBike) {
    StartRace();
    const auto run = FinishAtTheSecondCheckPoint();
    ASSERT_TRUE(run);
    const auto& [finishTime, finishX, snapshot] = *run;

    // Its parts are still asleep when it is made, and their recorded objects must be copied all the same.
    const auto ghost = Finish(Racer::CreateGhost("Sam", "Trial", "Ghost", "", ""));
    // The ghost can come back null, so it is checked before it joins the track.
    ASSERT_TRUE(ghost);
    Finish(track->AddRacer(ghost));
    ghost->SetRecord(snapshot->record, snapshot->recordVersion);
    const Ref<Transform> view = ghost->GetVehicle()->View()->GetTransform();
    Finish(track->Spawn(false));
    Finish(track->Run());
    StepSeconds(finishTime);
    EXPECT_NEAR(view->Position().x, finishX, 2);
}

TEST_F(TrackTest, AReaderWaitsForASecondRacerAndThenReplaysItsRecordFile) {
    StartRace();
    const auto reading = track->GetGameObject()->AddComponent<TrackReadingRacer>();
    // The running flag is read by reflection under its field name; renaming the field breaks this
    // lookup.
    const auto running = [&] { return reading->GetType().FindMember("_isRunning")->Get(reading).As<bool>(); };
    reading->Run();
    EXPECT_FALSE(reading->Reading() || running()) << "a track with one racer has nobody to replay";
    const auto run = FinishAtTheSecondCheckPoint();
    ASSERT_TRUE(run);
    const auto& [finishTime, finishX, snapshot] = *run;

    const auto file = New<TextAsset>();
    file->text = fmt::format(R"({{"record": "{}", "recordVersion": {}}})", snapshot->record, snapshot->recordVersion);
    // Fills the field by reflection, as a scene file would. It has to be set before the run below,
    // where the reader looks for its record.
    reading->GetType().FindMember("_trackRecordDataFile")->Set(reading, file);
    const auto ghost = AddRacer();
    ASSERT_TRUE(Finish(Racer::ConvertToGhost(ghost, "Ghost", "")));
    const Ref<Transform> view = ghost->GetVehicle()->View()->GetTransform();
    Finish(track->Spawn(false));
    Finish(track->Run());
    ASSERT_TRUE(running());
    EXPECT_EQ(reading->GetRacer(), ghost);
    // The live record has only just started again and holds very few frames, so more than five for
    // each second of the old run can only come from the file.
    EXPECT_GT(reading->Reading()->GetRecordData()->FrameDatas.size(), 5 * finishTime)
        << "the file's record, not the player's live one";
    StepSeconds(finishTime);
    EXPECT_NEAR(view->Position().x, finishX, 2);
}

TEST_F(TrackTest, RestartingBeforeTheSecondCheckPointResetsTheRaceWithoutRunningIt) {
    StartRace();
    StepSeconds(1);
    // After one second the bike has not yet reached the point at 20. The restart then puts the
    // race back to its beginning and leaves it waiting for a new Run, so the clock stays at 0 in
    // the second that follows.
    track->Restart(true);
    StepSeconds(1);
    EXPECT_EQ(track->ElapsedTime(), 0);
    EXPECT_FALSE(player->IsRun());
}

TEST_F(TrackTest, APausedRacerStaysWhereItIsUntilTheResume) {
    StartRace();
    // The count is taken before the first pause, as the base for noticing a handler that a resume
    // leaves behind.
    const size_t handlers = player->OnRessurected.Count();
    int pauses = 0;
    track->OnPause += [&] { ++pauses; };
    for (const int checkPoint : {1, 2}) {
        SCOPED_TRACE(checkPoint);
        ASSERT_TRUE(RideTo(checkPoint));
        const float time = track->ElapsedTime();
        const float x = bike->GetTransform()->Position().x;
        track->SetPause(true);
        // A repeated pause, and one asked for through the racer, must change nothing: one event
        // and one extra handler for all three calls. A second handler would survive the resume.
        track->SetPause(true);
        track->Pause(player);
        EXPECT_EQ(player->OnRessurected.Count(), handlers + 1) << "the reader of the pause follows resurrections";
        StepSeconds(1);
        EXPECT_EQ(pauses, checkPoint);
        EXPECT_EQ(track->ElapsedTime(), time);
        EXPECT_NEAR(Position().x, x, 0.5f);

        track->SetPause(false);
        Step();
        EXPECT_EQ(player->OnRessurected.Count(), handlers) << "the resume took the reader and its handler away";
    }
    // After two pauses the bike must still answer to the controls and the checkpoints still count.
    EXPECT_TRUE(RideTo(3));
}

TEST_F(TrackTest, ATrackThatStartsItselfPutsATestRacerAndItsGhostOnTheStart) {
    Track::SetAutoLoad(true);
    AddContent("LoadCatalogsSystem", R"({"template": {"name": "Catalogs",
        "components": [{"type": "Quarnel.WaitCompleteSystem", "isCompleted": true}]}})");
    AddContent("TestRacer", R"({"asset": {"type": "Karvo.Track.TrackTestRacerAsset", "characterKey": "Sam",
        "schemeJson": {"asset": "VehicleScheme"}, "dataJson": {"asset": "VehicleItems"},
        "statsJson": {"asset": "VehicleStats"}}})");
    // Run, or the finish shortcut, which spawns and runs every racer, the recorder and the readers on its own.
    for (const bool toFinish : {false, true}) {
        SCOPED_TRACE(toFinish ? "to the finish" : "run");
        Open();
        // Racers wait at the origin while they load, and only an entry makes a checkpoint active.
        track->StartPoint()->GetTransform()->SetPosition({10, 0, 0});
        const Ref<GameObject> root = track->GetGameObject();
        root->AddComponent<TrackTestRacer>()->asset = Content::LoadNow("TestRacer").Cast<TrackTestRacerAsset>();
        const auto reading = root->AddComponent<TrackReadingRacer>();
        track->GetOrCreateLoadComponents();
        // The recorder component is the sign that loading has come to its end, so the racers are
        // counted only after it appears. The reader added above is why a ghost stands beside the
        // test racer.
        ASSERT_TRUE(StepUntil([&] { return bool(root->GetComponent<TrackRecordingRacer>()); }, 300));
        ASSERT_EQ(track->Racers().size(), 2u);
        EXPECT_FALSE(track->Player()->IsRun());

        if (toFinish) {
            track->SpawnToFinish();
            Step(2);
            EXPECT_EQ(track->Player()->checkPointIndex, 3);
            EXPECT_TRUE(track->Racers()[0]->IsRun() && track->Racers()[1]->IsRun());
            const auto recording = root->GetComponent<TrackRecordingRacer>();
            EXPECT_TRUE(recording->GetType().FindMember("_isRunning")->Get(recording).As<bool>());
            EXPECT_TRUE(reading->GetType().FindMember("_isRunning")->Get(reading).As<bool>());
            EXPECT_EQ(reading->GetRacer(), track->Racers()[1]);
        } else {
            Finish(track->Run());
            StepSeconds(1);
            EXPECT_NEAR(track->ElapsedTime(), 1, 0.1f);
            // With the start moved to x = 10, an active start point shows that the racer was
            // really put there and did not stay at the origin.
            EXPECT_TRUE(track->StartPoint()->IsReady());
        }
        // Both passes open a track, so this one is taken away first, together with its racers'
        // settings and readers.
        DestroyImmediate(root);
        Step();
    }
}

TEST_F(TrackTest, TheFinishShortcutPutsThePlayerOnTheLastCheckPointOnceTheSecondIsReached) {
    StartRace();
    int restarts = 0;
    track->OnRestart += [&] { ++restarts; };
    for (const bool reachedSecond : {false, true}) {
        if (reachedSecond) {
            // The first pass ended in a reset, which does not run the race, so it has to be
            // started again before riding.
            Finish(track->Run());
            ASSERT_TRUE(RideTo(1));
        } else {
            StepSeconds(0.5f);
        }
        const float checkPointTime = track->ElapsedTime();
        track->AutoFinish();
        // The shortcut raises the restart event in both cases. What differs is the result: too
        // early it only resets the race, later it moves the racer to index 3 and lets it ride on.
        EXPECT_EQ(restarts, reachedSecond ? 2 : 1);
        StepSeconds(0.2f);
        EXPECT_EQ(player->checkPointIndex, reachedSecond ? 3 : 0);
        EXPECT_NEAR(Position().x, reachedSecond ? 60 : 0, 1);
        EXPECT_EQ(player->IsRun(), reachedSecond);
        if (reachedSecond)
            EXPECT_NEAR(track->ElapsedTime(), checkPointTime + 0.2f, 0.1f);
        else
            EXPECT_EQ(track->ElapsedTime(), 0);
    }

    // The keys F and N held together take the shortcut on every frame.
    Input::Feed(Input::KeyEvent{Key::F, true});
    // F alone does nothing, so the count stays at 2. With both held, two steps give two more
    // restarts, and letting go of F ends it although N is still down.
    Step(2);
    EXPECT_EQ(restarts, 2);
    Input::Feed(Input::KeyEvent{Key::N, true});
    Step(2);
    EXPECT_EQ(restarts, 4);
    Input::Feed(Input::KeyEvent{Key::F, false});
    Step(2);
    EXPECT_EQ(restarts, 4);
    EXPECT_EQ(player->checkPointIndex, 3);
}

TEST_F(TrackTest, TheBoostRunsOnThePlayersBikeAndNeedsItsBoostComponent) {
    StartRace("NewVehicle");
    const float speed = Speed();
    track->RunBoost();
    EXPECT_TRUE(player->BoostEffect()->ActiveSelf());
    StepSeconds(0.5f);
    // No throttle is held, so the gain in speed comes from the boost.
    EXPECT_GT(Speed(), speed + 1);

    DestroyImmediate(player->GetVehicle()->GetComponent<RacerBoostComponent>());
    EXPECT_ANY_THROW(track->RunBoost());
}

TEST_F(TrackTest, UnloadingMakesTheFirstSceneActiveAgain) {
    Open();
    const Ref<Scene> first = SceneManager::Scenes().front();
    const Ref<Scene> second = LoadScene("[]");
    SceneManager::SetActiveScene(second);
    // The missing scene is logged and not thrown, since Finish would pass an exception on. The
    // first scene must become active in spite of that failure, and the second stays loaded.
    Finish(track->Unload());
    EXPECT_EQ(SceneManager::ActiveScene(), first);
    EXPECT_TRUE(second->IsLoaded());
    EXPECT_THAT(TakeFailures(), ElementsAre("There is no scene to unload.")) << "the track has no scene of its own";
}

TEST_F(TrackTest, TheTestRacersBikeIsAssembledOnlyWhenItsSchemeAndItsItemsAreBothGiven) {
    const struct {
        const char* name;
        bool withScheme;
        bool withItems;
    } cases[] = {
        {"both", true, true},
        {"the scheme alone", true, false},
        {"the items alone", false, true},
    };
    const auto text = [](const char* key) { return Content::LoadNow(key).Cast<TextAsset>(); };
    // The stats are given in every row, so the outcome depends on the scheme and the items alone.
    // With either one missing the racer still joins the track, but on a bike that is not built.
    for (const auto& [name, withScheme, withItems] : cases) {
        Open();
        const auto asset = New<TrackTestRacerAsset>();
        asset->schemeJson = withScheme ? text("VehicleScheme") : nullptr;
        asset->dataJson = withItems ? text("VehicleItems") : nullptr;
        asset->statsJson = text("VehicleStats");
        asset->characterKey = "Sam";
        const Ref<GameObject> root = track->GetGameObject();
        root->AddComponent<TrackTestRacer>()->asset = asset;
        EXPECT_NO_THROW(Finish(track->CreateDefaultRacer())) << name;
        Step();
        ASSERT_EQ(track->Racers().size(), 1u) << name;
        const bool assembled = withScheme && withItems;
        EXPECT_EQ(track->Player()->GetVehicle().Cast<Vehicle::NewVehicle>()->IsBuilt(), assembled) << name;
        // A bike left unassembled wakes without parts and says so.
        EXPECT_EQ(TakeFailures().size(), assembled ? 0u : 1u) << name;
        DestroyImmediate(root);
        Step();
    }
}

TEST_F(TrackTest, TheSecondTestRacerBuildersTakeTheSettingsComponentsOfTheTrack) {
    AddContent("TestRacer", R"({"asset": {"type": "Karvo.Track.TrackTestRacerAsset", "characterKey": "Sam",
        "schemeJson": {"asset": "VehicleScheme"}, "dataJson": {"asset": "VehicleItems"},
        "statsJson": {"asset": "VehicleStats"}}})");
    const struct {
        const char* name;
        bool withReader;
        bool viaEditorBuilder;
        std::vector<std::string> racers;
    } cases[] = {
        {"the default racer from the settings", false, false, {"Default Racer"}},
        {"the editor's racers", false, true, {"TestEditor Racer"}},
        {"the editor's racers with a replay", true, true, {"TestEditor Racer", "Default Ghost"}},
    };
    for (const auto& [name, withReader, viaEditorBuilder, racers] : cases) {
        Open();
        const Ref<GameObject> root = track->GetGameObject();
        root->AddComponent<TrackTestRacer>()->asset = Content::LoadNow("TestRacer").Cast<TrackTestRacerAsset>();
        // The reader alone decides whether a ghost is added, as the last two rows show.
        if (withReader)
            root->AddComponent<TrackReadingRacer>();
        if (viaEditorBuilder) {
            Finish(track->CreateEditorRacers2());
        } else {
            // The plain builder needs settings that are bound by GetOrCreateLoadComponents, so it
            // fails when called first and succeeds after it. The editor's builder above sees to
            // that itself.
            EXPECT_ANY_THROW(Finish(track->CreateDefaultRacer2())) << "no settings are bound yet";
            // Discards what the provoked failure may have logged, so that it is not taken for a
            // failure of the second attempt.
            TakeFailures();
            track->GetOrCreateLoadComponents();
            Finish(track->CreateDefaultRacer2());
        }
        Step();
        std::vector<std::string> names;
        for (const auto& racer : track->Racers())
            names.push_back(racer->Name());
        EXPECT_EQ(names, racers) << name;
        EXPECT_TRUE(root->GetComponent<TrackLoadCharacter>() && root->GetComponent<TrackLoadVehicle>()) << name;
        // The comparison of the names does not stop the test, so an empty list can get this far,
        // and then there is no player to ask.
        if (!track->Racers().empty())
            EXPECT_EQ(track->Player()->GetCharacter()->Name(), "Sam") << name;
        DestroyImmediate(root);
        Step();
    }
}

} // namespace
} // namespace Karvo::Track
