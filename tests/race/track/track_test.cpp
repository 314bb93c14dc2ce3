#include "race/track/track.h"

#include "race/racer/racer.h"
#include "race/racer/track_rail_follow.h"
#include "race/racer/track_recording.h"
#include "race/track/check_point.h"
#include "race/volumes/track_test_racer.h"
#include "vehicle/bike_test.h"

namespace Karvo::Track {
namespace {

using testing::ElementsAre;

/// A straight track whose checkpoints stand 20 apart, listed out of order.
class TrackTest : public Vehicle::BikeTest {
protected:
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
        if (withRail)
            track->SetTrackRail(root->GetComponentInChildren<TrackRail>());
    }

    Ref<Racer> AddRacer() {
        const auto racer = Finish(Racer::Create("Sam", "", "Trial"));
        racer->GetVehicle()->DynamicObject()->GetOrAddComponent<TrackRailFollow>();
        Finish(track->AddRacer(racer));
        return racer;
    }

    void StartRace() {
        Open();
        Finish(track->Init2());
        player = AddRacer();
        bike = player->GetVehicle()->GetDynamic();
        updater = GameObject::Create()->AddComponent<Vehicle::VehicleInputUpdater>();
        updater->sourceTag = controls->tag;
        updater->listener = bike;
        Finish(track->Spawn(false));
        Finish(track->Run());
    }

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
    for (const bool withRail : {true, false}) {
        Open(withRail);
        std::vector<float> places;
        for (const auto& point : track->GetCheckPoints())
            places.push_back(point->GetTransform()->Position().x);
        EXPECT_THAT(places, ElementsAre(0, 20, 40, 60));
        EXPECT_NEAR(track->GetCheckPoints()[1]->Distance(), withRail ? 30 : 0, 0.5f);

        track->SetLastActiveCheckPointIndex(1);
        track->GetCheckPoints()[3]->SetState(TrackCheckPoint::State::Active);
        EXPECT_EQ(track->GetLastActiveCheckPointIndex(), 1);
    }
}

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
    track->Restart(false);
    Step();
    EXPECT_EQ(TakeFailures().size(), 1u) << "there is no racer to spawn";
}

TEST_F(TrackTest, ACrashRespawnsAtTheCheckPointAndTheRunReplaysOnAGhost) {
    StartRace();
    ASSERT_TRUE(RideTo(1));
    const float checkPointTime = track->ElapsedTime();
    StepSeconds(0.5f);
    player->Kill(true);
    StepSeconds(3.9f);
    EXPECT_FALSE(track->TrackIsStartedAndIsNotFinishedAndRacerIsAlive());
    ASSERT_TRUE(StepUntil([&] { return !player->crashed; }, 20));
    EXPECT_NEAR(Position().x, 20, 0.5f);
    EXPECT_NEAR(track->ElapsedTime(), checkPointTime, 0.1f);

    ASSERT_TRUE(RideTo(3));
    player->Finish();
    const float finishTime = track->ElapsedTime();
    StepSeconds(1);
    EXPECT_EQ(track->ElapsedTimeMax, finishTime);
    const auto snapshot = track->GetRacerShapshot();

    const auto ghost = AddRacer();
    ASSERT_TRUE(Finish(Racer::ConvertToGhost(ghost, "Ghost", "")));
    ghost->SetRecord(snapshot->record, snapshot->recordVersion);
    Finish(track->Spawn(false));
    Finish(track->Run());
    StepSeconds(finishTime);
    EXPECT_NEAR(ghost->GetVehicle()->View()->GetTransform()->Position().x, 59, 2);
    EXPECT_EQ(track->GetLastActiveCheckPointIndex(), 0) << "ghosts pass no checkpoints";
}

TEST_F(TrackTest, RestartingBeforeTheSecondCheckPointResetsTheRaceWithoutRunningIt) {
    StartRace();
    StepSeconds(1);
    track->Restart(true);
    StepSeconds(1);
    EXPECT_EQ(track->ElapsedTime(), 0);
    EXPECT_FALSE(player->IsRun());
}

TEST_F(TrackTest, APausedRacerStaysWhereItIsUntilTheResume) {
    StartRace();
    ASSERT_TRUE(RideTo(1));
    const float time = track->ElapsedTime();
    const float x = bike->GetTransform()->Position().x;
    int pauses = 0;
    track->OnPause += [&] { ++pauses; };
    track->SetPause(true);
    track->SetPause(true);
    track->Pause(player);
    StepSeconds(1);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(track->ElapsedTime(), time);
    EXPECT_NEAR(Position().x, x, 0.5f);

    track->SetPause(false);
    EXPECT_TRUE(RideTo(2));
}

TEST_F(TrackTest, ATrackThatStartsItselfPutsATestRacerAndItsGhostOnTheStart) {
    Track::SetAutoLoad(true);
    AddContent("LoadCatalogsSystem", R"({"template": {"name": "Catalogs",
        "components": [{"type": "Quarnel.WaitCompleteSystem", "isCompleted": true}]}})");
    AddContent("TestRacer", R"({"asset": {"type": "Karvo.Track.TrackTestRacerAsset", "characterKey": "Sam",
        "schemeJson": {"asset": "VehicleScheme"}, "dataJson": {"asset": "VehicleItems"},
        "statsJson": {"asset": "VehicleStats"}}})");
    Open();
    // Racers wait at the origin while they load, and only an entry makes a checkpoint active.
    track->StartPoint()->GetTransform()->SetPosition({10, 0, 0});
    const Ref<GameObject> root = track->GetGameObject();
    root->AddComponent<TrackTestRacer>()->asset = Content::LoadNow("TestRacer").Cast<TrackTestRacerAsset>();
    root->AddComponent<TrackReadingRacer>();
    track->GetOrCreateLoadComponents();
    ASSERT_TRUE(StepUntil([&] { return bool(root->GetComponent<TrackRecordingRacer>()); }, 300));
    ASSERT_EQ(track->Racers().size(), 2u);
    EXPECT_FALSE(track->Player()->IsRun());

    Finish(track->Run());
    StepSeconds(1);
    EXPECT_NEAR(track->ElapsedTime(), 1, 0.1f);
    EXPECT_TRUE(track->StartPoint()->IsReady());
}

} // namespace
} // namespace Karvo::Track
