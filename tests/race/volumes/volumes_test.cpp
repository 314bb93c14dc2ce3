/*
 * Runs small scenes and objects through the engine fixture and checks what the track code leaves
 * behind in them. Several cases read state that belongs to no single object, such as the physics
 * gravity, the time scale or a component's static instance, so the order of steps in a case is
 * part of what it checks. Components are built from JSON by their registered names or added
 * directly, and some static members are read through reflection.
 */
#include "engine/physics/physics.h"
#include "race/volumes/level_info.h"
#include "race/volumes/track_particle_system.h"
#include "race/volumes/track_test_racer.h"
#include "support/engine_test.h"

namespace Karvo::Track {
namespace {

using VolumesTest = Testing::EngineTest;

TEST_F(VolumesTest, ChangedGravityEndsOnLeavingOrWithTheScene) {
    constexpr Vector3 Lunar = {0, -1, 0};
    for (const bool resetOnExit : {true, false}) {
        // `fmt::format` reads this text, so literal braces are doubled. The single `{}` takes the
        // bool, which is written as `true` or `false` and so stays valid JSON.
        const Ref<Scene> scene = LoadScene(fmt::format(R"([
            {{"name": "Volume", "components": [{{"type": "Zendra.BoxCollider"}},
                {{"type": "Karvo.Track.Code.GravityChangeTrigger", "gravity": [0, -1, 0], "resetGravityOnExit": {}}}]}},
            {{"name": "Ball", "components": [{{"type": "Zendra.SphereCollider"}}, {{"type": "Zendra.Rigidbody"}}]}}])",
                                                       resetOnExit));
        // After a tenth of a second the ball is still inside the box it started in. Under a pull
        // of 1 it then falls about 4.5 units in three seconds, enough to leave.
        StepSeconds(0.1f);
        EXPECT_EQ(Physics::Gravity(), Lunar);
        StepSeconds(3);
        EXPECT_EQ(Physics::Gravity(), resetOnExit ? Physics::DefaultGravity : Lunar);
        // This matters in the round without a reset on exit, where the lunar gravity is still in
        // force until the scene goes.
        scene->Unload();
        EXPECT_EQ(Physics::Gravity(), Physics::DefaultGravity);
    }
}

TEST_F(VolumesTest, EmptyKeysOfTheTestRacerTakeTheirDefaults) {
    const Ref<GameObject> track = GameObject::Create();
    const auto rider = track->AddComponent<TrackLoadCharacter>();
    const auto bike = track->AddComponent<TrackLoadVehicle>();
    rider->character.clear();
    bike->vehicle.clear();
    // One stat is set by hand to show that it is kept while the cleared name falls back to
    // "Trial".
    bike->Power = 7;
    EXPECT_EQ(rider->GetDataItemJson().ToString(), R"({"key":"Sam"})");
    EXPECT_TRUE(bike->GetDataItemJson().DeepEquals(
        JsonNode::Parse(R"({"key": "Trial", "stats": {"Velocity": 5, "Power": 7, "Agility": 5}})")));
}

TEST_F(VolumesTest, TheDevelopmentAidsAnswerByTheirRegisteredNames) {
    const Type& getter = *Type::Find("Karvo.Track.DevelopmentTaskGetter");
    // The first holder is still there when the second wakes, so the second round shows the
    // instance moving to the later one.
    for (const char* scene : {"Canyon", "Dunes"}) {
        const auto holder = Spawn(fmt::format(
            R"({{"components": [{{"type": "Karvo.Track.DevelopmentTaskGetter", "_sceneName": "{}"}}]}})", scene));
        EXPECT_EQ(getter.FindMember("Instance")->Get({}).As<Ref<Component>>(), holder->FindComponent(getter));
        EXPECT_EQ(getter.FindMethod("GetSceneName", 0)->Invoke({}, {}).As<std::string>(), scene)
            << "the one that woke last";
    }

    const Member& fps = *Type::Find("Karvo.Track.ShowFPS")->FindMember("fps");
    EXPECT_EQ(fps.Get({}).As<float>(), 0);
    Spawn(R"({"components": [{"type": "Karvo.Track.ShowFPS"}]})");
    // A rate taken from scaled time would come out four times too high at 0.25.
    for (const float timeScale : {1.0f, 0.25f}) {
        Time::SetTimeScale(timeScale);
        Step();
        EXPECT_NEAR(fps.Get({}).As<float>(), 1 / FrameSeconds, 1) << "unscaled, at a time scale of " << timeScale;
    }
}

TEST_F(VolumesTest, ALevelsVersionRisesByOneUpToTheLargestInteger) {
    const auto level = New<LevelInfo>();
    EXPECT_EQ(level->Version(), 1);
    level->UpVersion();
    EXPECT_EQ(level->Version(), 2);
    // Starting one below the limit lets a single rise reach it, and the next one must throw and
    // leave the version as it was.
    AddContent("Canyon@LevelInfo", fmt::format(R"({{"asset": {{"type": "Karvo.Track.LevelInfo", "_version": {}}}}})",
                                               std::numeric_limits<int>::max() - 1));
    const auto last = Content::LoadNow("Canyon@LevelInfo").Cast<LevelInfo>();
    EXPECT_NO_THROW(last->UpVersion());
    EXPECT_EQ(last->Version(), std::numeric_limits<int>::max()) << "the largest one is reached";
    EXPECT_THROW(last->UpVersion(), OverflowError);
    EXPECT_EQ(last->Version(), std::numeric_limits<int>::max());
}

TEST_F(VolumesTest, TheTracksEffectsAreTheOnesEnabledLastUntilTheyAreDisabled) {
    const auto effects = [] { return GameObject::Create()->AddComponent<Code::TrackParticleSystem>(); };
    const auto first = effects();
    const auto second = effects();
    EXPECT_EQ(Code::TrackParticleSystem::Instance(), second);
    // `first` is no longer the instance, so disabling it must not clear the one that is.
    first->SetEnabled(false);
    EXPECT_EQ(Code::TrackParticleSystem::Instance(), second) << "others leave it";
    second->SetEnabled(false);
    EXPECT_FALSE(Code::TrackParticleSystem::Instance());
    first->SetEnabled(true);
    EXPECT_EQ(Code::TrackParticleSystem::Instance(), first);
}

TEST_F(VolumesTest, AWaterSplashIsACopyOfItsSourcePlacedThereForTenSeconds) {
    LoadScene(R"([{"name": "Splash", "active": false, "components": [{"type": "Zendra.ParticleSystem"}]},
        {"name": "Effects", "components": [{"type": "Karvo.Track.Code.TrackParticleSystem",
            "waterSource": {"object": "Splash"}}]}])");
    const Ref<Code::TrackParticleSystem> effects = Code::TrackParticleSystem::Instance();
    ASSERT_TRUE(effects);
    effects->WaterSplash({3, -1, 4});
    effects->WaterSplash({8, 0, 0});
    const auto splashes = [&] {
        std::vector<Vector3> places;
        // Copies are recognised as scene roots with a particle system other than the source. They
        // are listed in root order, which the expectation below relies on.
        for (const auto& root : SceneManager::RootObjects()) {
            if (root->GetComponent<ParticleSystem>() && root != effects->waterSource->GetGameObject())
                places.push_back(root->GetTransform()->Position());
        }
        return places;
    };
    EXPECT_THAT(splashes(), testing::ElementsAre(Vector3(3, -1, 4), Vector3(8, 0, 0)));
    EXPECT_EQ(effects->waterSource->GetTransform()->Position(), Vector3::Zero);
    // The two steps bracket the lifetime: both copies exist at 9.9 seconds and neither at 10.1.
    StepSeconds(9.9f);
    EXPECT_EQ(splashes().size(), 2u);
    StepSeconds(0.2f);
    EXPECT_TRUE(splashes().empty());
}

} // namespace
} // namespace Karvo::Track
