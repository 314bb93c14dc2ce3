/*
 * Puts mines, water, event triggers and rails in the way of bodies and checks what they do to
 * them. The LevelTest cases use plain balls and a bare racer object, while the DeadlyHazardTest
 * cases ride a real racer's bike into the volume under throttle. A volume that has done its work
 * destroys itself, and a reference to it then reads as false, which is how the tests tell that it
 * went off.
 */
#include "engine/render/particle_system.h"
#include "race/racer/racer.h"
#include "vehicle/bike_test.h"
#include "vehicle/level_test.h"
#include "vehicle/rider/character.h"

namespace Karvo::Levels {
namespace {

using testing::ElementsAre;
using Vehicle::Code::RacerEvents;

// Sits on the racer's own object as a component and keeps the events in the order in which they
// arrive.
struct EventLog final : Scriptlet, Vehicle::Code::IRacerEventListener {
    void OnRacerEvent(const Ref<Track::Track>&, const Ref<Track::Racer>&, RacerEvents e) override {
        events.push_back(e);
    }

    std::vector<RacerEvents> events;
};

TEST_F(LevelTest, HarmlessMinesPushTheBodiesInReachOnce) {
    const std::tuple<const char*, float, const char*> cases[] = {
        {"MineNoKills", 300 * 0.5f * 0.02f, R"({"asset": "Sound"})"},
        {"MineNoKills2", 5, R"({"asset": "Sound"})"},
        {"MineNoKills2", 5, "null"},
    };
    for (const auto& [kind, speed, sound] : cases) {
        const auto mine = Prop(fmt::format(R"({{"type": "Karvo.Levels.{}", "_audioAsset": {},
                                                "_explosionSource": {{"asset": "Puff"}}}})",
                                           kind, sound));
        // The first ball is 5 away and gets the full expected speed, 300 * 0.5 * 0.02 = 3 for the
        // first kind, while the one at 12 is out of reach. The two beside the mine must not set it
        // off twice.
        const std::array balls = {Ball({0, 0, 5}), Ball({0, 0, -12}), Ball({1, 0, 0}), Ball({-1, 0, 0})};
        StepSeconds(0.1f);
        EXPECT_FALSE(mine);
        EXPECT_NEAR(balls[0]->Velocity().z, speed, 0.05f) << kind;
        EXPECT_EQ(balls[1]->Velocity(), Vector3::Zero);
        EXPECT_EQ(CountNamed("Puff"), 1);
        // Without its sound a mine still goes off, and the missing sound is reported.
        EXPECT_THAT(TakeFailures(), testing::SizeIs(std::string_view(sound) == "null" ? 1 : 0)) << kind;
        // Takes the balls and the puff away, so the next row counts its own from zero.
        SceneManager::ActiveScene()->Unload();
    }
}

TEST_F(LevelTest, WaterBrakesFloatsAndSplashesForFastHeavyBodies) {
    Prop(R"({"type": "Karvo.Levels.Water", "_splashSource": {"asset": "Puff"}, "_audioAsset": {"asset": "Sound"}})");
    // Starts one unit under the surface at 3 along Z, and within half a second has to rest at
    // height 0. Of the three balls, which differ in mass and speed, exactly one may splash.
    const auto light = Ball({-1, -1, -1}, {0, 0, 3});
    Ball({-1, 1, 1}, {0, 0, 2})->SetMass(2);
    Ball({1, 1, 1}, {0, 0, 2.1f})->SetMass(1.5f);
    StepSeconds(0.5f);
    EXPECT_EQ(CountNamed("Puff"), 1);
    EXPECT_NEAR(light->Position().y, 0, 1e-4f);
    EXPECT_LT(light->Velocity().Magnitude(), 0.01f);
}

TEST_F(LevelTest, ATriggerSendsItsEventAndOnlyAHardHitHurts) {
    const auto trigger =
        Prop(R"({"type": "Karvo.Vehicle.Code.RacerEventTrigger", "racerEvent": "Scream", "once": true})");
    Spawn(R"({"position": [0, -3, 0], "components": [{"type": "Zendra.BoxCollider", "size": [90, 1, 9]}]})");
    const auto racer = Spawn(R"({"name": "Racer", "components": [{"type": "Karvo.Track.Racer"},
        {"type": "Zendra.Rigidbody"}, {"type": "Zendra.SphereCollider"},
        {"type": "Zendra.ParticleSystem", "playOnEnable": false},
        {"type": "Karvo.Character.CharacterHit", "_dust": {"object": "Racer"}}]})");
    const auto log = racer->AddComponent<EventLog>();
    const auto drop = [&](float speed) {
        racer->GetTransform()->SetPosition({});
        racer->GetComponent<Rigidbody>()->SetVelocity({0, -speed, 0});
        StepSeconds(1);
    };
    // The speeds lie just either side of the limit for being hurt. Both drops start inside the
    // trigger, but it went with the first, so the second adds Hurt and no other Scream. The soft
    // landing still raises dust.
    drop(3.9f);
    EXPECT_FALSE(trigger);
    EXPECT_THAT(log->events, ElementsAre(RacerEvents::Scream));
    EXPECT_EQ(racer->GetComponent<ParticleSystem>()->ParticleCount(), 17);
    drop(4.1f);
    EXPECT_THAT(log->events, ElementsAre(RacerEvents::Scream, RacerEvents::Hurt));
}

TEST_F(LevelTest, ARailedBodySlidesDownItsRail) {
    Physics::SetGravity(Physics::DefaultGravity);
    for (const bool sleepOnStart : {false, true}) {
        const Ref<Scene> scene = LoadScene(fmt::format(R"([
          {{"name": "Cart", "components": [{{"type": "Zendra.Rigidbody"}}, {{"type": "Zendra.SphereCollider"}},
            {{"type": "Zendra.ConfigurableJoint", "zMotion": "Free"}},
            {{"type": "Karvo.Levels.Railed", "rail": {{"object": "Rail"}}, "sleepOnStart": {}}}]}},
          {{"name": "Guide", "components": [{{"type": "Zendra.Spline", "points": [[0, 0, 0], [60, 0, 0]]}}]}},
          {{"name": "Rail", "components": [{{"type": "Zendra.Spline", "points": [[0, 0, 0], [40, -20, 0]]}},
            {{"type": "RigidbodyRail", "guide": {{"object": "Guide"}}, "profile": {{"object": "Rail"}}}}]}}])",
                                                       sleepOnStart));
        // The rail falls 20 over 40, so gravity of 9.81 pulls along it with 9.81 * 0.447 = 4.39.
        // Two seconds from rest cover 8.8 of its length, which is 7.8 along X, with y at -x / 2.
        StepSeconds(2);
        const Ref<GameObject> cart = SceneManager::FindObject("Cart");
        const Vector3 position = cart->GetTransform()->Position();
        if (sleepOnStart) {
            // Asleep after its first step, until something wakes it.
            EXPECT_TRUE(cart->GetComponent<Rigidbody>()->IsSleeping());
            EXPECT_LT(position.x, 0.1f);
        } else {
            EXPECT_NEAR(position.x, 7.8f, 0.6f);
        }
        EXPECT_NEAR(position.y, -position.x / 2, 0.05f);
        // The next pass looks its cart up by name, so this one has to be gone by then.
        scene->Unload();
        Step();
    }
}

using DeadlyHazardTest = Vehicle::BikeTest;

TEST_F(DeadlyHazardTest, WaitsForARacerAndThrowsItsRider) {
    AddContent("Boom", R"({"asset": {"type": "Ostwick.ApplicationCore.AudioAsset", "_minDelayForNextPlay": 99}})");
    // Each string closes the quotes of the \"type\" value and may add further fields, so it has to
    // be spliced in at the end of the component.
    for (const std::string hazard : {R"("Karvo.Levels.Mine")", R"("Karvo.Levels.Water", "kill": true)"}) {
        const auto volume = Spawn(R"({"position": [8, 0.5, 0], "components": [{"type": "Zendra.BoxCollider",
            "size": [1, 1, 9]}, {"_audioAsset": {"asset": "Boom"}, "type": )" +
                                  hazard + "}]}");
        // Falls into the volume at z 4, inside its half width of 4.5, during the second that Mount
        // lets pass. The volume must outlast it and wait for the racer.
        const auto stone = Spawn(R"({"position": [8, 2, 4],
            "components": [{"type": "Zendra.Rigidbody"}, {"type": "Zendra.SphereCollider"}]})");
        const auto racer = Finish(Track::Racer::Create("Sam", "", "Trial"));
        racer->isTrackStarted = true;
        Mount(racer->GetVehicle());
        ASSERT_TRUE(volume) << hazard;

        controls->held.forwardThrottle = 1;
        ASSERT_TRUE(StepUntil([&] { return racer->crashed; }, 200)) << hazard;
        // The near face of the volume is at x 7.5, and the bike's middle is still about there when
        // it crashes.
        EXPECT_NEAR(Position().x, 7, 1);
        EXPECT_TRUE(racer->GetCharacter()->Ragdoll()->IsActiveAndEnabled());
        StepSeconds(1);
        for (const auto& object : {volume, stone, racer->GetGameObject()})
            DestroyImmediate(object);
    }
}

TEST_F(DeadlyHazardTest, TrackVolumesSenseOnlyBikesAndRiders) {
    // Each goes once anything that it senses has entered.
    const auto trigger = Spawn(R"({"position": [8, 0.5, 0], "components": [
        {"type": "Zendra.BoxCollider", "size": [1, 1, 9]},
        {"type": "Karvo.Vehicle.Code.RacerEventTrigger", "racerEvent": "Scream", "once": true}]})");
    const auto mine = Spawn(R"({"position": [8, 0.5, 3], "components": [
        {"type": "Zendra.SphereCollider", "radius": 0.5}, {"type": "Karvo.Levels.MineNoKills"}]})");
    for (const float z : {0.0f, 3.0f}) {
        const auto crate = Spawn(fmt::format(R"({{"position": [8, 3, {}],
            "components": [{{"type": "Zendra.Rigidbody"}}, {{"type": "Zendra.BoxCollider"}}]}})",
                                             z));
        StepSeconds(1.5f);
        // A crate of size 1 that lies on the ground has its middle at 0.5; resting on top of a
        // volume it would be at 1.5.
        EXPECT_LT(crate->GetTransform()->Position().y, 0.6f) << "it fell through";
    }
    EXPECT_TRUE(trigger && mine);

    const auto racer = Finish(Track::Racer::Create("Sam", "", "Trial"));
    Mount(racer->GetVehicle());
    controls->held.forwardThrottle = 1;
    EXPECT_TRUE(StepUntil([&] { return !trigger; }, 200));
}

} // namespace
} // namespace Karvo::Levels
