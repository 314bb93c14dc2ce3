#include "engine/physics/physics.h"
#include "race/volumes/track_test_racer.h"
#include "support/engine_test.h"

namespace Karvo::Track {
namespace {

using VolumesTest = Testing::EngineTest;

TEST_F(VolumesTest, ChangedGravityEndsOnLeavingOrWithTheScene) {
    constexpr Vector3 Lunar = {0, -1, 0};
    for (const bool resetOnExit : {true, false}) {
        const Ref<Scene> scene = LoadScene(fmt::format(R"([
            {{"name": "Volume", "components": [{{"type": "Zendra.BoxCollider"}},
                {{"type": "Karvo.Track.Code.GravityChangeTrigger", "gravity": [0, -1, 0], "resetGravityOnExit": {}}}]}},
            {{"name": "Ball", "components": [{{"type": "Zendra.SphereCollider"}}, {{"type": "Zendra.Rigidbody"}}]}}])",
                                                       resetOnExit));
        StepSeconds(0.1f);
        EXPECT_EQ(Physics::Gravity(), Lunar);
        StepSeconds(3);
        EXPECT_EQ(Physics::Gravity(), resetOnExit ? Physics::DefaultGravity : Lunar);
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
    bike->Power = 7;
    EXPECT_EQ(rider->GetDataItemJson().ToString(), R"({"key":"Sam"})");
    EXPECT_TRUE(bike->GetDataItemJson().DeepEquals(
        JsonNode::Parse(R"({"key": "Trial", "stats": {"Velocity": 5, "Power": 7, "Agility": 5}})")));
}

} // namespace
} // namespace Karvo::Track
