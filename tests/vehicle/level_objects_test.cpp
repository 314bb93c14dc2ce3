/*
 * Builds level props from JSON, lets balls touch or enter them, and checks how the props and the
 * bodies move, break, sound or vanish. The usual path is to make a prop, step to see that it
 * waits, add a ball, step again and read positions, speeds or the count of objects with a given
 * name. Tests that need weight set the default gravity first. Cases that run in a loop at one
 * place destroy their prop and ball, or the next row would meet them.
 */
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/render/renderer.h"
#include "support/sound_test.h"
#include "vehicle/level_test.h"

#include <set>

namespace Karvo::Levels {
namespace {

TEST_F(LevelTest, ABreakableBreaksOnceAfterItsDelayAndItsDebrisGoes) {
    AddContent("Chip", R"({"template": {"name": "Chip", "components": [{"type": "Karvo.Levels.Fragment"}]}})");
    AddContent("Ruin", R"({"template": {"name": "Ruin", "components": [{"type": "Zendra.MeshRenderer"}]}})");
    const auto crate = Prop(R"({"type": "Karvo.Levels.Breakable", "impactForceSum": 3, "delay": 1,
        "_audioAsset": {"asset": "Sound"}, "fragments": [{"asset": "Chip"}], "ruine": {"asset": "Ruin"},
        "_EffectSource": {"asset": "Puff"}})");
    Ball({-3, 0, 0}, {2.5f, 0, 0});
    StepSeconds(2);
    ASSERT_TRUE(crate);

    // Two hits at speed 4 start the same break, and the single Puff below shows that the second
    // adds nothing. The balls must first cover the gap, so the delay of 1 ends a little after the
    // first second and the crate goes within the next quarter.
    Ball({3, 0, 0}, {-4, 0, 0});
    Ball({0, 4, 0}, {0, -4, 0});
    StepSeconds(1);
    EXPECT_TRUE(crate);
    StepSeconds(0.25f);
    EXPECT_FALSE(crate);
    EXPECT_EQ(CountNamed("Puff"), 1);
    StepSeconds(1);
    // One entry in `fragments` yields ten chips for a crate. The later check finds them gone,
    // while the ruin stays.
    EXPECT_EQ(CountNamed("Chip"), 10);
    StepSeconds(5);
    EXPECT_EQ(CountNamed("Chip") + CountNamed("Puff"), 0);
    EXPECT_EQ(CountNamed("Ruin"), 1);
    const auto ruin = SceneManager::FindObject("Ruin")->GetComponent<Renderer>();
    EXPECT_FALSE(ruin->castShadows || ruin->receiveShadows) << "ruins lie in the shadows of the track alone";

    // A crate without a sound reports it as it is set up, with no step run in between.
    Prop(R"({"type": "Karvo.Levels.Breakable"})");
    EXPECT_THAT(TakeFailures(), testing::ElementsAre("Не установлен звук для этого объекта"));
}

TEST_F(LevelTest, DebrisFliesAtUpToNineAndSpinsAtUpToFour) {
    AddContent("Chip", R"({"template": {"name": "Chip", "components": [{"type": "Karvo.Levels.Fragment"}]}})");
    // A fixed seed makes the draws, and so the fastest chip, the same on every run.
    Random::Seed(5);
    for (int crate = 0; crate < 10; ++crate) {
        Prop(R"({"type": "Karvo.Levels.Breakable", "_audioAsset": {"asset": "Sound"},
            "fragments": [{"asset": "Chip"}]})")
            ->GetComponent<Collider>()
            ->SetTrigger(true);
    }
    Ball({});
    StepSeconds(0.5f);

    // Each speed is a factor drawn from whole numbers times a point inside the unit ball, so the fastest of a
    // hundred shows the largest factor.
    float fastest = 0;
    float fastestSpin = 0;
    int chips = 0;
    for (const Ref<Transform>& chip : SceneManager::FindComponents<Transform>()) {
        if (chip->Name() != "Chip")
            continue;
        ++chips;
        for (const Ref<Component>& component : chip->GetGameObject()->Components()) {
            // Finds the component that moves the chip by its field through reflection; the chip's
            // other components lack a \"velocity\" and are passed over.
            if (const auto velocity = component->GetType().FindMember("velocity")) {
                fastest = std::max(fastest, velocity->Get(component).As<Vector3>().Magnitude());
                const auto spin = component->GetType().FindMember("angularVelocity")->Get(component);
                fastestSpin = std::max(fastestSpin, spin.As<Vector3>().Magnitude());
            }
        }
    }
    EXPECT_EQ(chips, 100);
    // A factor of 8 gives at most 8, so a speed above that proves that 9 was drawn. In the same
    // way a spin above 3 proves a factor of 4.
    EXPECT_GT(fastest, 8);
    EXPECT_LE(fastest, 9);
    EXPECT_GT(fastestSpin, 3);
    EXPECT_LE(fastestSpin, 4);
}

TEST_F(LevelTest, PropsThatWaitForATriggerContactStartWithTheFirst) {
    // A missing part counts as not turned, so a wrong path fails the later check instead of
    // crashing.
    const auto turned = [](const Ref<Transform>& part) { return part && part->EulerAngles().y > 1; };
    const std::pair<const char*, std::function<bool(const Ref<GameObject>&)>> cases[] = {
        {R"({"type": "Karvo.Levels.RotateObject", "isMoveByCollider": true})",
         [&](const Ref<GameObject>& prop) { return turned(prop->GetTransform()); }},
        {R"({"type": "Karvo.Levels.RotateMultipleObjects", "isMoveByCollider": true,
             "rotatingObjects": [{"object": "Prop/Vane"}]})",
         [&](const Ref<GameObject>& prop) { return turned(prop->GetTransform()->Find("Vane")); }},
        {R"({"type": "Karvo.Levels.Breakable", "_audioAsset": {"asset": "Sound"}, "_EffectSource": {"asset": "Puff"}})",
         [](const Ref<GameObject>& prop) { return !prop; }},
    };
    for (const auto& [components, started] : cases) {
        const auto prop = Prop(components, R"({"name": "Vane"})");
        prop->GetComponent<Collider>()->SetTrigger(true);
        StepSeconds(0.5f);
        EXPECT_FALSE(started(prop)) << components;
        const auto ball = Ball({});
        StepSeconds(0.5f);
        EXPECT_TRUE(started(prop)) << components;
        // The breakable is gone by now, but the turning props are still there and would share
        // their name and place with the next row's.
        if (prop)
            DestroyImmediate(prop);
        DestroyImmediate(ball->GetGameObject());
    }
}

TEST_F(LevelTest, ZonesChangeTheSpeedOfABodyInside) {
    // Linear damping ends at the same speed for 0.1 and for 10: a loss of 2% in each of fifty
    // steps of 0.02 seconds leaves 0.98^50 = 0.364. A spin of 2 fades to 1.9 by the body's own
    // damping, and the angular zone brings that to 1.9 * 0.364 = 0.69. The stream adds 0.5 over
    // the second, 1 + 0.5 = 1.5.
    const std::tuple<const char*, float, float> cases[] = {
        {R"({"type": "Karvo.Levels.Damping", "_linearDamping": 0.1})", 0.364f, 1.9f},
        {R"({"type": "Karvo.Levels.Damping", "_linearDamping": 10})", 0.364f, 1.9f},
        {R"({"type": "Karvo.Levels.Damping", "_angularDamping": 1})", 1, 0.69f},
        {R"({"type": "Karvo.Levels.Stream", "localForse": [0.5, 0, 0]})", 1.5f, 1.9f},
    };
    for (const auto& [zone, speed, spin] : cases) {
        const auto prop = Prop(zone);
        prop->GetComponent<Collider>()->SetTrigger(true);
        const auto ball = Ball({-1, 0, 0}, {1, 0, 0});
        ball->SetAngularVelocity({0, 2, 0});
        StepSeconds(1);
        EXPECT_NEAR(ball->Velocity().x, speed, 0.03f) << zone;
        EXPECT_NEAR(ball->AngularVelocity().y, spin, 0.03f) << zone;
        DestroyImmediate(prop);
        DestroyImmediate(ball->GetGameObject());
    }

    // A stream, here carried by a platform, leaves alone a sleeping body and a collider without one.
    const auto stream = Prop(R"({"type": "Karvo.Levels.Stream", "localForse": [0.5, 0, 0]},
        {"type": "Zendra.Rigidbody", "isKinematic": true})");
    stream->GetComponent<Collider>()->SetTrigger(true);
    const auto sleeper = Ball({});
    // Pushing a body would wake it, so it has to be asleep before the first step inside the
    // stream.
    sleeper->Sleep();
    GameObject::Create("Post")->AddComponent<SphereCollider>();
    StepSeconds(1);
    EXPECT_TRUE(sleeper->IsSleeping());
    EXPECT_EQ(sleeper->Position(), Vector3::Zero);
    EXPECT_THAT(TakeFailures(), testing::IsEmpty());
}

TEST_F(LevelTest, VolumesWakeReleaseDropAndPlayWhenEntered) {
    Physics::SetGravity(Physics::DefaultGravity);
    const auto prop = Prop(R"({"type": "Karvo.Levels.WakeUp", "_lifeTime": 1, "_maxAngularVelocity": 2},
        {"type": "Karvo.Levels.DropTrigger", "_dropingObjects": [{"object": "Prop/Doomed"}]},
        {"type": "Karvo.Levels.ParticlePlayer", "_EffectSource": {"asset": "Puff"}})",
                           R"({"name": "Doomed"}, {"name": "Rock", "position": [10, 0, 0], "components": [
        {"type": "Zendra.Rigidbody"},
        {"type": "Zendra.ClipPlayer", "playOnEnable": "Glow", "clips": [{"name": "Glow", "length": 9}]}]})");
    const auto rock = prop->GetComponentInChildren<Rigidbody>();
    const auto plank = Prop(R"({"type": "Karvo.Levels.WakeUpKinematic"})",
                            R"({"position": [20, 0, 0], "components": [{"type": "Zendra.Rigidbody"}]})")
                           ->GetComponentInChildren<Rigidbody>();
    StepSeconds(0.5f);
    // Both bodies could only fall, so a sum of zero means that neither has moved.
    EXPECT_EQ(rock->Position().y + plank->Position().y, 0);
    EXPECT_FALSE(rock->GetComponent<ClipPlayer>()->IsPlaying());
    EXPECT_EQ(rock->MaxAngularVelocity(), 2);
    EXPECT_NE(plank->MaxAngularVelocity(), 2) << "only a sleeper takes the limit";

    Ball({});
    StepSeconds(0.2f);
    // The higher of the two is compared, so both must have dropped. In 0.2 seconds gravity of 9.81
    // takes a body down by about 0.2.
    EXPECT_LT(std::max(rock->Position().y, plank->Position().y), -0.1f);
    EXPECT_TRUE(rock->GetComponent<ClipPlayer>()->IsPlaying());
    EXPECT_EQ(CountNamed("Doomed"), 0);
    EXPECT_EQ(CountNamed("Puff"), 1);
    StepSeconds(1);
    // Its life of 1 second counts from the waking, not from the start, as it was still there after
    // the half second asleep.
    EXPECT_FALSE(rock);
}

TEST_F(LevelTest, AnEffectPlaysOnEachEntryWithItsSoundsOrOnceAtTheStart) {
    AddContent("Tone", Testing::ToneFile(440, 1), ".wav");
    const auto holder = Spawn(R"({"name": "Holder", "position": [0, 0, 3]})");
    const auto player = Prop(R"({"type": "Karvo.Levels.ParticlePlayer", "_EffectSource": {"asset": "Puff"},
        "soundSources": [{"asset": "Tone"}, {"asset": "Tone"}]})");
    player->GetComponent<Collider>()->SetTrigger(true);
    // With `false` the local position is kept, so the player moves along to the holder's place at
    // z 3.
    player->GetTransform()->SetParent(holder->GetTransform(), false);
    const auto quiet = Prop(R"({"type": "Karvo.Levels.ParticlePlayer", "_EffectSource": {"asset": "Puff"},
        "isPlayByCollider": false})");
    quiet->GetTransform()->SetPosition({20, 0, 0});
    Step();
    EXPECT_EQ(CountNamed("Puff"), 1) << "the quiet one plays at the start";
    EXPECT_THAT(SceneManager::FindComponents<AudioSource>(), testing::IsEmpty());

    Ball({0, 0, 3});
    Ball({20, 0, 0});
    Step(2);
    EXPECT_EQ(CountNamed("Puff"), 2);
    // On entry it leaves its parent but keeps its place in the world, and both sounds play from
    // there although they name the same asset.
    EXPECT_FALSE(player->GetTransform()->Parent());
    EXPECT_EQ(player->GetTransform()->Position(), Vector3(0, 0, 3));
    const auto sounds = SceneManager::FindComponents<AudioSource>();
    ASSERT_EQ(sounds.size(), 2u);
    for (const Ref<AudioSource>& sound : sounds) {
        EXPECT_TRUE(sound->IsPlaying());
        EXPECT_EQ(sound->GetTransform()->Position(), Vector3(0, 0, 3));
    }
}

TEST_F(LevelTest, TheTutorialsSlowMotionIsUndoneExactly) {
    const auto clocks = [] { return std::pair(Time::FixedDeltaTime(), Time::MaximumDeltaTime()); };
    const auto normal = clocks();
    const auto trigger = Prop(R"({"type": "Karvo.Vehicle.Code.TutorialTrigger", "_slowFactor": 4})");
    const auto ball = Ball({});
    StepSeconds(3);
    // A factor of 4 turns a step of 0.02 into 0.005.
    EXPECT_NEAR(Time::FixedDeltaTime(), 0.005f, 1e-4f);
    EXPECT_NEAR(Time::DeltaTime(), 0.005f, 1e-4f);
    ball->SetPosition({9, 0, 0});
    StepSeconds(3);
    // Compared without tolerance: the clocks must return to the very values they had, with no
    // rounding left from dividing and multiplying.
    EXPECT_EQ(clocks(), normal);

    ball->SetPosition({});
    StepSeconds(1);
    EXPECT_NE(clocks(), normal);
    // The ball is still inside, so no exit can undo the slowdown. Unloading the scene has to do it
    // by itself, before another step runs.
    trigger->GetScene()->Unload();
    EXPECT_EQ(clocks(), normal);
}

TEST_F(LevelTest, AOneWayMoveEndsShortAndAPingPongGoesOn) {
    const auto mover = [&](bool pingPong) {
        return Prop(fmt::format(R"({{"type": "Karvo.Levels.MoveObject", "movePosition": [0, 4, 0], "moveSpeed": 1,
                                     "delta": 0.25, "isPingPong": {}}})",
                                pingPong))
            ->GetTransform();
    };
    const auto once = mover(false);
    const auto forever = mover(true);
    const auto unprompted =
        Prop(R"({"type": "Karvo.Levels.MoveObject", "movePosition": [0, 4, 0], "moveSpeed": 1, "delta": 0.25,
                 "isMoveByCollider": false})")
            ->GetTransform();
    // Moved out of the way before the first step, so the ball at the origin cannot be what starts
    // it.
    unprompted->SetPosition({0, 0, 50});
    StepSeconds(0.5f);
    EXPECT_EQ(once->Position().y, 0);
    EXPECT_EQ(unprompted->Position().y, 3) << "one that starts by itself needs nobody to enter";
    Ball({});
    StepSeconds(1);
    // The set drops repeats and sorts, so the check below names exactly the heights that the
    // ping-pong stops at. The one-way mover ends at 3, one short of its goal of 4.
    std::set<float> heights;
    for (int frame = 0; frame < 20; ++frame) {
        Step();
        heights.insert(forever->Position().y);
    }
    EXPECT_EQ(once->Position().y, 3);
    EXPECT_THAT(heights, testing::ElementsAre(0, 1, 2, 3, 4));
}

TEST_F(LevelTest, PropsTurnFallIntoPlaceAndHideByQuality) {
    const auto prop = Prop(R"({"type": "Karvo.Levels.RotateObject", "rotationSpeed": 2},
        {"type": "Karvo.Levels.RotateMultipleObjects", "rotatingObjects": [{"object": "Prop/Vane"}]})",
                           R"({"name": "Vane"},
        {"name": "Shrub", "components": [{"type": "Karvo.Levels.MinimumLod", "minimumLodBias": 1}]},
        {"name": "Chain", "components": [{"type": "Karvo.Levels.RumpChainBuildEffect", "fallenPosition": [0, -5, 0]}],
         "children": [{"name": "Link", "position": [1, 2, 3]}]})")
                          ->GetTransform();
    prop->Find("Chain")->GetGameObject()->SendMessage("MakingBuild");
    // The message takes just the height from `fallenPosition`: the link goes from (1, 2, 3) to (1,
    // -5, 3).
    EXPECT_EQ(prop->Find("Chain/Link")->LocalPosition(), Vector3(1, -5, 3));
    StepSeconds(1);
    EXPECT_NEAR(prop->EulerAngles().y, 90, 0.1f);
    // Read in local space, since the vane is a child of the turning prop and would otherwise show
    // both turns together.
    EXPECT_NEAR(prop->Find("Vane")->LocalEulerAngles().y, 45, 0.1f);
    EXPECT_EQ(CountNamed("Shrub"), 0);
}

TEST_F(LevelTest, BodySettingsPushLockAndSleep) {
    const auto body = Prop(R"({"type": "Zendra.Rigidbody", "mass": 2}, {"type": "Karvo.Levels.SleepOnStart"},
        {"type": "Karvo.Levels.AdditionalForce", "force": [4, 0, 0]},
        {"type": "Karvo.Levels.AdditionalRelativeForce", "force": [3, 0, 0], "forceMode": "Acceleration"},
        {"type": "Karvo.Levels.InertiaTensor", "locks": 5},
        {"type": "Karvo.Levels.MaxAngularVelocity", "maxAngularVelocity": 2})")
                          ->GetComponent<Rigidbody>();
    StepSeconds(0.5f);
    EXPECT_EQ(body->Position(), Vector3::Zero);
    body->MoveRotation(Quaternion::Euler(0, 0, 90));
    body->WakeUp();
    StepSeconds(1);
    // A force of 4 on a mass of 2 gives 2 a second along world X. The relative one accelerates by
    // 3 along the body's own x axis, which the turn of 90 degrees about Z has laid along world Y.
    EXPECT_LT(Vector3::Distance(body->Velocity(), {2, 3, 0}), 0.1f);
    body->AddTorque(Vector3::One * 500, ForceMode::Impulse);
    Step(2);
    // The torque pushes on all three axes, but the locks leave just the body's own y axis free.
    // After the turn that axis lies along world X, where the limit holds the spin at 2.
    EXPECT_LT(Vector3::Distance(body->AngularVelocity(), {2, 0, 0}), 0.05f);
}

TEST_F(LevelTest, ABodyPutToSleepAtStartStaysUntilWoken) {
    Physics::SetGravity(Physics::DefaultGravity);
    for (const char* sleeper : {"Karvo.Levels.SleepOnStart", "Karvo.Levels.Freeze"}) {
        const auto body = Prop(fmt::format(R"({{"type": "Zendra.Rigidbody"}}, {{"type": "{}"}})", sleeper))
                              ->GetComponent<Rigidbody>();
        StepSeconds(0.5f);
        EXPECT_EQ(body->Position(), Vector3::Zero) << sleeper;
        body->WakeUp();
        StepSeconds(0.5f);
        // Half a second of free fall covers about 1.2, well past the 0.5 asked for.
        EXPECT_LT(body->Position().y, -0.5f) << sleeper;
        DestroyImmediate(body->GetGameObject());
    }
    // Freeze does without a body.
    Prop(R"({"type": "Karvo.Levels.Freeze"})");
    Step();
    EXPECT_THAT(TakeFailures(), testing::IsEmpty());
}

TEST_F(LevelTest, APusherStrikesWhatTouchesItAndReturns) {
    const auto joint = Prop(R"({"type": "Zendra.Rigidbody", "mass": 10},
        {"type": "Zendra.ConfigurableJoint", "yMotion": "Free", "yDrive": [3000, 200]},
        {"type": "Karvo.Levels.Push", "_touchedPosition": [0, 1, 0]})")
                           ->GetComponent<ConfigurableJoint>();
    // What has no body of its own does not set it off.
    const auto wall = Spawn(R"({"position": [2.4, 0, 0], "components": [{"type": "Zendra.BoxCollider"}]})");
    StepSeconds(0.2f);
    EXPECT_EQ(joint->TargetPosition(), Vector3::Zero);
    DestroyImmediate(wall);
    const auto ball = Ball({0, 2.7f, 0}, {0, -1, 0});
    StepSeconds(0.35f);
    // The ball comes down at 1 a second and sets off the push, whose target is the touched
    // position. The target then goes back by itself, as the pusher is near 0 again 1.5 seconds
    // later, while the ball flies off faster than it came.
    EXPECT_EQ(joint->TargetPosition(), Vector3::Up);
    StepSeconds(1.5f);
    EXPECT_GT(ball->Velocity().y, 3);
    EXPECT_NEAR(joint->GetTransform()->Position().y, 0, 0.02f);
    StepSeconds(1);
    EXPECT_TRUE(joint->GetComponent<Rigidbody>()->IsSleeping()) << "the same target every step does not keep it awake";
}

} // namespace
} // namespace Karvo::Levels
