/*
 * Tests the components that act on a racer during a race, on a real track with a bent rail: the
 * rail follower, recording and replay, the boost, the result animations and the rider points. The
 * fixture spawns the track, and its helpers add a running racer, feed it a handmade record or
 * build a bare bike for boosts. Replays are run by the reader component on the track, and their
 * progress is observed through a second follower that is switched off. Time moves only through the
 * step helpers, so the expected values follow from the seconds stepped.
 */
#include "engine/core/encoding.h"
#include "race/racer/racer.h"
#include "race/racer/racer_animations.h"
#include "race/racer/racer_boost_component.h"
#include "race/racer/track_rail_follow.h"
#include "race/racer/track_recording.h"
#include "race/track/check_point.h"
#include "race/track/track.h"
#include "vehicle/bike_test.h"

namespace Karvo::Track {
namespace {

using Quarnel::Recording::RecordData;
using Result = RacerLoseWinnerAnimationComponent::State;

/// A track whose rail runs along +X and bends toward +Z, with checkpoints at x = 0 and x = 20.
class RacerComponentsTest : public Vehicle::BikeTest {
protected:
    // The start is turned by 90 degrees about Y, so it faces +X, along the first stretch of the
    // rail. That stretch is straight for 20 units, so a distance of 20 on the rail is also x = 20,
    // where the second checkpoint stands.
    RacerComponentsTest() {
        Track::DisableAutoStart();
        track = Spawn(R"({"name": "Track", "components": [{"type": "Karvo.Track.Track"}], "children": [
            {"name": "Rail", "components": [
                {"type": "Zendra.Spline", "points": [[0, 0, 0], [10, 0, 0], [20, 0, 0], [40, 0, 5], [70, 0, 16]]},
                {"type": "Karvo.Track.TrackRail", "_spline": {"object": "Track/Rail"}}]},
            {"name": "Start", "rotation": [0, 90, 0], "components": [{"type": "Karvo.Track.TrackCheckPoint"}]},
            {"name": "End", "position": [20, 0, 0], "components": [{"type": "Karvo.Track.TrackCheckPoint"}]}]})")
                    ->GetComponent<Track>();
    }

    // The order matters: the racer is added to the track before it is spawned and set running.
    // Racers are listed in the order of these calls.
    Ref<Racer> AddRacer() {
        const auto racer = Finish(Racer::Create("Sam", "", "Trial"));
        Finish(track->AddRacer(racer));
        racer->Spawn(true);
        racer->Run();
        Step(2);
        return racer;
    }

    static Ref<TrackRailFollow> Follower(const Ref<Racer>& racer) {
        return racer->GetVehicle()->GetDynamic()->GetTrackRailFollow();
    }

    /// Replays on the racer's visual object a record of a frame a second, with the given alive values and a progress
    /// that grows by a quarter a second. Gives the switched-off follower put on that object, which shows the progress.
    Ref<TrackRailFollow> Replay(const Ref<Racer>& racer, std::initializer_list<int> crashedEachSecond) {
        // The bike's own follower is switched off by hand, which a respawn does not undo, so it
        // cannot steer the bike during the replay.
        Follower(racer)->Disable();
        // With the pose components gone, a frame has just three fields of 4 bytes each, which is
        // the 12 bytes written below.
        for (const auto& pose : racer->GetComponentsInChildren<Quarnel::Recording::GameObjectRecordDataComponent>())
            DestroyImmediate(pose);
        const auto shown = racer->GetVehicle()->View()->AddComponent<TrackRailFollow>();
        // A follower that is off accepts the progress it is given; one at work on the rail would
        // not.
        shown->Disable();
        const auto record = New<RecordData>();
        // Frame n lies at second n with progress 0.25 * n, so three values give 0, 0.25 and 0.5.
        // Between frames the replay blends.
        for (int second = 0; const int crashed : crashedEachSecond) {
            ByteWriter frame(12);
            frame.WriteFloat(0.25f * static_cast<float>(second));
            frame.WriteInt32(crashed);
            frame.WriteInt32(0);
            record->AddFrame({second, static_cast<float>(second), frame.Bytes()});
            ++second;
        }
        ByteWriter block(record->Size());
        record->Serialize(block);
        // The record is handed over as Base64 text with the current format version, and the reader
        // is started only after that.
        racer->SetRecord(ToBase64(block.Bytes()), RecordData::Version);
        track->GetComponent<TrackReadingRacer>()->Run();
        return shown;
    }

    /// A weightless modular bike without parts, facing +Z, whose boost adds 4 to its speed and lasts a second.
    Ref<RacerBoostComponent> Booster() {
        // Spawned inactive so that the vehicle can be set up before any of its components wake.
        const auto object = Spawn(R"({"name": "Bike", "active": false, "position": [0, 50, 0], "components": [
                {"type": "Zendra.Rigidbody", "useGravity": false},
                {"type": "Karvo.Vehicle.NewVehicle", "enabled": false},
                {"type": "Karvo.Track.RacerBoostComponent", "_forceMode": "Impulse", "_speed": 4, "_duration": 1,
                 "_testObj": {"object": "Bike/Marker"}}],
            "children": [{"name": "Marker"},
                {"name": "Flame", "active": false, "components": [{"type": "Karvo.Track.RacerBoostEffectComponent"}]}]})");
        // So that it does not try to build itself.
        object->GetComponent<Vehicle::NewVehicle>()->MakeForLobby();
        object->SetActive(true);
        flame = object->GetTransform()->Find("Flame")->GetGameObject();
        return object->GetComponent<RacerBoostComponent>();
    }

    Ref<Track> track;
    Ref<GameObject> flame;
};

TEST_F(RacerComponentsTest, TheFollowerTakesARiddenBikeRoundABend) {
    // Leaning into the bend tilts the sideways axis off the rail's normal by at most 0.4 to 1.
    const float mostLean = std::atan(0.4f) * Math::Rad2Deg;
    for (const bool leans : {false, true}) {
        SCOPED_TRACE(leans ? "leaning" : "upright");
        const auto racer = AddRacer();
        const auto follower = Follower(racer);
        // The field is set by name through the type information, so renaming it breaks this line
        // at run time and not in the build.
        follower->GetType().FindMember("_leans")->Set(follower, Value::Of(leans));
        bike = racer->GetVehicle()->GetDynamic();
        // Passes the throttle held on the test's controls to this racer's bike. The bike is new in
        // each pass, so the updater is too.
        updater = GameObject::Create()->AddComponent<Vehicle::VehicleInputUpdater>();
        updater->sourceTag = controls->tag;
        updater->listener = bike;
        Hold(nullptr, 0, 1);
        controls->held.forwardThrottle = 0.6f;
        float widest = 0;
        ASSERT_TRUE(StepUntil(
            [&] {
                // The widest angle is kept over the whole ride, as the lean in the bend may be
                // gone by the end.
                if (const auto item = follower->CurrentRailItem())
                    widest = std::max(widest, Vector3::Angle(bike->GetTransform()->Right(), item->normal));
                return follower->Progress() > 0.8f;
            },
            900));

        const auto item = follower->CurrentRailItem();
        // The last stretch of the rail rises from z = 5 to z = 16, so a z above 8 means the bike
        // has come round the bend.
        EXPECT_GT(Position().z, 8);
        // Projects the offset from the rail onto its normal, so only sideways drift counts and not
        // height or the place along the rail.
        EXPECT_NEAR(Vector3::Dot(Position() - item->position, item->normal), 0, 0.05f);
        if (leans) {
            EXPECT_GT(widest, 6);
            // The arctangent of 0.4 is about 21.8 degrees, so the limit is about 24.8.
            EXPECT_LT(widest, mostLean + 3);
        } else {
            EXPECT_LT(Vector3::Angle(bike->GetTransform()->Right(), item->normal), 3);
            EXPECT_LT(widest, 3);
        }
        // The loop adds a new racer in its next pass, so the old one and its updater are removed
        // at once.
        EXPECT_FALSE(racer->crashed);
        controls->held.Clear();
        DestroyImmediate(racer->GetGameObject());
        DestroyImmediate(updater->GetGameObject());
    }
}

TEST_F(RacerComponentsTest, TheFollowerLetsGoInACrashAndStaysOffOnceSwitchedOff) {
    const auto racer = AddRacer();
    const auto follower = Follower(racer);
    // While the follower is on the rail it decides the progress itself, so a value set from
    // outside does not last.
    follower->SetProgress(0.9f);
    EXPECT_LT(follower->Progress(), 0.01f);
    // Only a death lets go; the rider's cries, a respawn notice or the finish do not.
    using Vehicle::Code::RacerEvents;
    for (const RacerEvents e : {RacerEvents::Spawned, RacerEvents::Finish, RacerEvents::Scream, RacerEvents::Hurt,
                                RacerEvents::Grunt, RacerEvents::Surprise}) {
        follower->OnRacerEvent(track, racer, e);
        EXPECT_TRUE(follower->Enabled() && follower->CurrentRailItem()) << static_cast<int>(e);
    }
    // Nor does an event that comes without its track or its racer.
    follower->OnRacerEvent(nullptr, racer, RacerEvents::Die);
    follower->OnRacerEvent(track, nullptr, RacerEvents::Alive);
    EXPECT_TRUE(follower->Enabled() && follower->CurrentRailItem());

    racer->Kill(false);
    EXPECT_FALSE(follower->Enabled());
    EXPECT_FALSE(follower->CurrentRailItem());
    // The respawn switches the follower on again and it finds its place from the bike's new
    // position, the checkpoint at x = 20.
    racer->Spawn(track->GetCheckPoints()[1]->GetTransform(), true);
    EXPECT_TRUE(follower->Enabled());
    EXPECT_NEAR(follower->CurrentDistance(), 20, 0.5f);

    // Being switched off by hand is remembered apart from a crash: the death and respawn below
    // neither switch it on nor touch the 0.9.
    follower->Disable();
    follower->SetProgress(0.9f);
    racer->Kill(false);
    racer->Spawn(true);
    EXPECT_FALSE(follower->Enabled());
    EXPECT_EQ(follower->Progress(), 0.9f);
}

TEST_F(RacerComponentsTest, AFollowerWithoutABodyOfItsOwnDoesNothingOnItsSteps) {
    // Content may put one on a bike's view, where the ghost builder looks first: it finds the rail, but no body.
    const auto racer = AddRacer();
    const auto follower = racer->GetVehicle()->View()->AddComponent<TrackRailFollow>();
    racer->Spawn(true);
    StepSeconds(0.5f);
    EXPECT_TRUE(follower->Enabled()) << "it took every step";
    EXPECT_FALSE(follower->CurrentRailItem());
    EXPECT_EQ(follower->Progress(), 0);
    EXPECT_THAT(TakeFailures(), testing::IsEmpty());
}

TEST_F(RacerComponentsTest, ACrashBeforeAnyCheckPointIsRecordedAsARespawnAtTheStart) {
    const auto racer = AddRacer();
    const auto recorder = track->GetGameObject()->AddComponent<TrackRecordingRacer>();
    // Without its parts' poses, a frame is the progress, alive and boost fields.
    for (const auto& pose : racer->GetComponentsInChildren<Quarnel::Recording::GameObjectRecordDataComponent>())
        DestroyImmediate(pose);
    recorder->Run();
    racer->Kill(false);
    StepSeconds(0.5f);

    const auto& frames = recorder->Recording()->GetRecordData()->FrameDatas;
    ASSERT_EQ(frames.size(), 3u);
    // Read as three little-endian fields, the bytes are progress 0, alive 1 and boost 0. The crash
    // therefore shows in the middle field, with the progress of the start.
    EXPECT_THAT(frames.back().DataBytes(), testing::ElementsAre(0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0));
}

TEST_F(RacerComponentsTest, AReplayCrashesAndRespawnsAtTheLastCheckPointForAnyLargerCount) {
    const auto racer = AddRacer();
    // The third value jumps from 0 to 1000. Any rise above the frame before counts as one crash,
    // and the later return to 0 is not another.
    const auto shown = Replay(racer, {0, 0, 1000, 0, 0, 0});

    StepSeconds(0.5f);
    EXPECT_FALSE(racer->crashed);
    StepSeconds(1);
    EXPECT_TRUE(racer->crashed);
    // At 1.5 seconds the blend is halfway from 0.25 to 0.5, which is 0.375. The crash already
    // shows here, on the way to the frame that holds the larger count.
    EXPECT_NEAR(shown->Progress(), 0.375f, 0.01f);
    ASSERT_TRUE(StepUntil([&] { return !racer->crashed; }, 40));
    EXPECT_NEAR(racer->GetVehicle()->GetDynamic()->GetTransform()->Position().x, 20, 0.1f);

    // The first frame after a respawn shows the racer again, and only that one.
    const auto reader = track->GetComponent<TrackReadingRacer>()->Reading();
    for (const float time : {3.2f, 4.2f}) {
        // The racer is hidden by hand before each wait. Passing the frame at second 3 shows it
        // again, but passing the one at second 4 leaves it hidden.
        racer->GetGameObject()->SetActive(false);
        ASSERT_TRUE(StepUntil([&] { return reader->ElapsedTime() > time; }, 200));
        EXPECT_EQ(racer->GetGameObject()->ActiveSelf(), time < 4) << time;
    }
}

TEST_F(RacerComponentsTest, AResurrectionRestartsTheReplayedBlendFromWhereTheRacerIsOnlyWhileItRuns) {
    const auto racer = AddRacer();
    const auto shown = Replay(racer, {0, 0, 0});
    racer->SetToStart();
    StepSeconds(0.5f);
    shown->SetProgress(0.9f);
    racer->Spawn(true);
    StepSeconds(0.2f);
    // After 0.7 seconds the record's own blend is 0.7 * 0.25 = 0.175, so the 0.9 set above has
    // been overwritten.
    EXPECT_NEAR(shown->Progress(), 0.18f, 0.01f) << "not running, it goes on with the record's blend";

    racer->Run();
    shown->SetProgress(0.9f);
    racer->Spawn(true);
    StepSeconds(0.2f);
    // At 0.9 seconds the record alone would give about 0.225. The progress stays at 0.9 because
    // the blend now starts from there and does not go backwards.
    EXPECT_EQ(shown->Progress(), 0.9f) << "running, it blends on from its new place, with no jump back";
}

TEST_F(RacerComponentsTest, ABoostPushesTwiceAndShowsItsEffectForItsDuration) {
    const auto booster = Booster();
    const auto body = booster->GetComponent<Rigidbody>();
    booster->Run();
    // A call during a boost is ignored; a second one taking effect would make the speed 8 at the
    // next check.
    booster->Run();
    StepSeconds(0.4f);
    EXPECT_NEAR(body->Velocity().z, 4, 0.01f);
    StepSeconds(0.5f);
    // The second push comes between 0.4 and 0.9 seconds and adds half of the first, so 4 becomes
    // 6.
    EXPECT_NEAR(body->Velocity().z, 6, 0.01f);
    EXPECT_TRUE(flame->ActiveSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(flame->ActiveSelf());
    booster->Run();
    // Once the effect has ended a new boost starts at once, and its first push takes 6 to 10.
    EXPECT_NEAR(body->Velocity().z, 10, 0.01f);
}

TEST_F(RacerComponentsTest, ABoostCutShortLeavesNoEffectAndNoSecondPush) {
    const auto booster = Booster();
    booster->Run();
    // Switching the object off ends the boost and its effect. The speed already gained stays, but
    // the second push that would make it 6 never comes.
    booster->GetGameObject()->SetActive(false);
    booster->GetGameObject()->SetActive(true);
    EXPECT_FALSE(flame->ActiveSelf());
    StepSeconds(0.8f);
    EXPECT_NEAR(booster->GetComponent<Rigidbody>()->Velocity().z, 4, 0.01f);
    // A boost that was cut short does not hold off the next one.
    booster->Run();
    EXPECT_TRUE(flame->ActiveSelf());
}

TEST_F(RacerComponentsTest, ABoostWhoseEffectIsGoneMeanwhileStillEndsAndPushesTwice) {
    const auto booster = Booster();
    booster->Run();
    // The second push and the end of the boost must not depend on the effect object, which is
    // destroyed here while the boost still runs.
    DestroyImmediate(flame);
    StepSeconds(1.2f);
    EXPECT_NEAR(booster->GetComponent<Rigidbody>()->Velocity().z, 6, 0.01f);
    EXPECT_THAT(TakeFailures(), testing::IsEmpty());
}

TEST_F(RacerComponentsTest, AFailedBoostHoldsOffTheNextUntilTheComponentIsEnabledAgain) {
    const auto booster = Booster();
    // Without a body the push fails. Run does not throw; the error turns up among the failures,
    // exactly one for each boost that starts.
    DestroyImmediate(booster->GetComponent<Rigidbody>());
    const auto failedOnce = testing::ElementsAre(testing::HasSubstr("NullReferenceError"));
    booster->Run();
    EXPECT_THAT(TakeFailures(), failedOnce);
    // The failure comes after the effect was shown, and nothing hides it until the component is
    // switched off and on.
    EXPECT_TRUE(flame->ActiveSelf());
    StepSeconds(0.8f);
    // The failed boost still counts as running, so this call starts nothing and reports no new
    // error.
    booster->Run();
    EXPECT_THAT(TakeFailures(), testing::IsEmpty()) << "a second boost started";

    booster->GetGameObject()->SetActive(false);
    booster->GetGameObject()->SetActive(true);
    EXPECT_FALSE(flame->ActiveSelf());
    booster->Run();
    EXPECT_THAT(TakeFailures(), failedOnce);
}

TEST_F(RacerComponentsTest, TheSampleBikeCanBoost) {
    const auto vehicle = MakeBike("NewVehicle");
    Mount(vehicle);
    vehicle->GetComponent<RacerBoostComponent>()->Run();
    StepSeconds(0.7f);
    EXPECT_GT(Speed(), 2);
    // An upward part of 0.7 allows a tilt of about 45 degrees.
    EXPECT_GT(bike->GetTransform()->Up().y, 0.7f) << "it must not be thrown over";
}

TEST_F(RacerComponentsTest, TheOpponentPlaysTheOppositeResultUntilItRunsAgain) {
    // The clip lasts 5 seconds, far longer than the few steps below, so it cannot stop by running
    // out.
    AddContent("Sulk", R"({"asset": {"type": "Zendra.AnimationClip", "name": "Sulk", "length": 5}})");
    AddContent("Loser", R"({"template": {"name": "Loser", "components": [
        {"type": "Zendra.ClipPlayer", "clips": [{"asset": "Sulk"}]},
        {"type": "Karvo.Track.RacerLoseWinnerAnimationComponent", "_onState": "Loser", "_animation": {"object": ""},
         "_animationName": "Sulk"}]}})");
    // Both copies come from one template and play only for a loss. What tells them apart is the
    // racer each hangs below.
    const auto sulker = [](const Ref<Racer>& racer) {
        return Instantiate(Content::LoadNow("Loser").Cast<GameObject>(), racer->GetTransform())
            ->GetComponent<ClipPlayer>();
    };
    const auto player = sulker(AddRacer());
    const auto opponent = sulker(AddRacer());

    // Sets the result of the player, the racer added first. The other one takes the opposite,
    // Loser, so only its copy plays.
    RacerLoseWinnerAnimationComponent::SetPlayerState(Result::Winner);
    Step();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(opponent->IsPlaying());

    // The second racer runs again, which ends its result. The clip is then stopped by hand, and
    // the step shows that nothing starts it anew.
    track->Racers()[1]->Run();
    opponent->Stop("Sulk");
    Step();
    EXPECT_FALSE(opponent->IsPlaying());
}

TEST_F(RacerComponentsTest, PosesBindToTheFirstActiveRiderPointOfTheirKey) {
    const auto racer = AddRacer();
    // Hidden comes first and has the key "Hand" but is inactive, so Palm must be found. Head has
    // no key set and is found by its object's name.
    const auto points = Spawn(R"({"name": "Points", "children": [
        {"name": "Hidden", "active": false, "components": [{"type": "Karvo.Track.RacerIKComponent", "_pointKey": "Hand"}]},
        {"name": "Palm", "position": [1, 2, 3], "rotation": [0, 30, 0],
         "components": [{"type": "Karvo.Track.RacerIKComponent", "_pointKey": "Hand"}]},
        {"name": "Head", "position": [0, 4, 0], "rotation": [10, 0, 0],
         "components": [{"type": "Karvo.Track.RacerIKComponent"}]}]})")
                            ->GetTransform();
    points->SetParent(racer->GetTransform(), false);
    // The first binding only hands the point to the animation as its target. The one with "2" ties
    // the pose and the point together.
    const std::string target = "Karvo.Track.SetTargetToRacerLoseWinnerAnimationFromRacerIKComponent";
    const std::string driver = target + "2";
    struct Case {
        std::string binding;
        const char* key;
        /// None when no point has the key.
        const char* point;
    };
    const Case cases[] = {
        {target, "Hand", "Palm"}, {target, "Head", "Head"}, {target, "Foot", nullptr},
        {driver, "Hand", "Palm"}, {driver, "Head", "Head"},
    };
    for (const Case& row : cases) {
        // Spawned inactive so that it is below the racer before the binding wakes and looks for
        // one. The position (9, 9, 9) is far from every point, which shows whether the pose was
        // moved.
        const auto pose = Spawn(fmt::format(R"({{"name": "Pose", "active": false, "position": [9, 9, 9], "components": [
            {{"type": "Karvo.Track.RacerLoseWinnerAnimationComponent", "_onState": "Winner"}},
            {{"type": "{}", "_searchPointKey": "{}"}}]}})",
                                            row.binding, row.key));
        pose->GetTransform()->SetParent(racer->GetTransform());
        pose->SetActive(true);
        const Ref<Transform> point = row.point ? points->Find(row.point) : nullptr;
        const auto poseTransform = pose->GetTransform();
        if (row.binding == target) {
            EXPECT_EQ(pose->GetComponent<RacerLoseWinnerAnimationComponent>()->Target(), point) << row.key;
            EXPECT_EQ(poseTransform->Position(), Vector3(9, 9, 9)) << row.key;
        } else {
            // On waking, the pose takes the place of the point, so the rider does not jump.
            EXPECT_LT(Vector3::Distance(poseTransform->Position(), point->Position()), 1e-4f) << row.key;
            EXPECT_TRUE(Quaternion::Approximately(poseTransform->Rotation(), point->Rotation())) << row.key;
            // From then on it works the other way round: moving the pose carries the point along.
            poseTransform->SetPositionAndRotation({5, 6, 7}, Quaternion::Euler(0, 0, 45));
            StepSeconds(0.1f);
            EXPECT_LT(Vector3::Distance(point->Position(), {5, 6, 7}), 1e-4f) << row.key;
            EXPECT_TRUE(Quaternion::Approximately(point->Rotation(), Quaternion::Euler(0, 0, 45))) << row.key;
        }
        DestroyImmediate(pose);
    }

    // Without a racer above it, a binding goes.
    for (const std::string& binding : {target, driver}) {
        const auto loose =
            Spawn(fmt::format(R"({{"components": [{{"type": "{}", "_searchPointKey": "Hand"}}]}})", binding));
        Step();
        // The one component left is the transform, so the binding has removed itself.
        EXPECT_EQ(loose->Components().size(), 1) << binding;
    }
}

} // namespace
} // namespace Karvo::Track
