/*
 * Checks how a TrackRail turns its spline into a chain of items and searches it, how a railed body
 * follows a guide and a profile, and how TrackRailFollow finds the ground below or above a point.
 * The chain tests get their rail from Rail(), the others build their own scenes. Expected values
 * follow from the simple coordinates used, so a change to a point list means working them out
 * again.
 */
#include "engine/physics/physics.h"
#include "race/racer/rigidbody_rail.h"
#include "race/racer/track_rail.h"
#include "race/racer/track_rail_follow.h"
#include "support/engine_test.h"

namespace Karvo::Track {
namespace {

using testing::ElementsAre;

class RailTest : public Testing::EngineTest {
protected:
    /// With a sample at each control point and none between.
    Ref<TrackRail> Rail(std::string_view points) {
        // A spacing of 1000 is far longer than the segments used here, so each control point gives
        // one item and distances can be read off the list.
        return Spawn(fmt::format(R"({{"name": "Rail", "components": [
            {{"type": "Zendra.Spline", "points": {}, "sampleSpacing": 1000}},
            {{"type": "Karvo.Track.TrackRail", "_spline": {{"object": "Rail"}}}}]}})",
                                 points))
            ->GetComponent<TrackRail>();
    }
};

TEST_F(RailTest, ItemsAreChainedWithTheirDistanceAndNormal) {
    const auto rail = Rail("[[0, 0, 0], [10, 0, 0], [20, 0, 0]]");
    // A null start searches the whole rail. The point is about 4.4 from (10, 0, 0) and about 9.9
    // from (20, 0, 0), so the middle item wins.
    const auto middle = rail->FindNearestItem({11, 3, 3}, nullptr);
    EXPECT_FLOAT_EQ(rail->distance, 20);
    EXPECT_FLOAT_EQ(middle->distance, 10);
    EXPECT_FLOAT_EQ(middle->prev->distance, 0);
    EXPECT_FLOAT_EQ(middle->next->distance, 20);
    EXPECT_TRUE(Vector3::Approximately(middle->normal, Vector3::Back));
    // Points closer than the given spacing are left out: 10 is less than 15 from the start and is
    // dropped, 20 is far enough and stays.
    EXPECT_THAT(rail->GetPoints(15), ElementsAre(Vector3::Zero, Vector3(20, 0, 0)));

    // A graph on the rail walks the chain both ways.
    RunGraph(R"({"start": {"type": "Zendra.Start", "next": {"trigger": "ahead.enter"}},
        "find": {"type": "Zendra.InvokeMember", "settings": {"member": "Karvo.Track.TrackRail.FindNearestItem",
            "argumentCount": 2}, "inputs": {"argument_0": [11, 3, 3], "argument_1": null}},
        "next": {"type": "Zendra.GetMember", "settings": {"member": "Karvo.Track.TrackRail.RailItem.next"},
            "inputs": {"target": {"from": "find.result"}}},
        "back": {"type": "Zendra.GetMember", "settings": {"member": "Karvo.Track.TrackRail.RailItem.prev"},
            "inputs": {"target": {"from": "next.value"}}},
        "nextDistance": {"type": "Zendra.GetMember", "settings": {"member": "Karvo.Track.TrackRail.RailItem.distance"},
            "inputs": {"target": {"from": "next.value"}}},
        "backDistance": {"type": "Zendra.GetMember", "settings": {"member": "Karvo.Track.TrackRail.RailItem.distance"},
            "inputs": {"target": {"from": "back.value"}}},
        "ahead": {"type": "Test.Log", "inputs": {"value": {"from": "nextDistance.value"}}, "next": {"exit": "behind.enter"}},
        "behind": {"type": "Test.Log", "inputs": {"value": {"from": "backDistance.value"}}}})",
             rail->GetGameObject());
    Step();
    EXPECT_THAT(TakeInfos(), ElementsAre("20", "10"));
}

TEST_F(RailTest, ASearchFromAnItemStaysOnItsSideOfAHairpin) {
    const auto rail = Rail("[[0, 0, 0], [10, 0, 0], [20, 0, 0], [20, 0, 4], [10, 0, 4], [0, 0, 4]]");
    const Vector3 point = {10, 0, 3};
    const auto first = rail->FindNearestItem({}, nullptr);
    EXPECT_EQ(rail->FindNearestItem(point, nullptr)->position, Vector3(10, 0, 4));
    // The point is 1 away from the far arm and 3 from the near one. Starting at the first item,
    // the distance falls from about 10.4 to 3 and rises to 10.4 again at (20, 0, 0), so the search
    // settles on (10, 0, 0) and never reaches the far arm.
    const auto local = rail->FindNearestItem(point, first);
    EXPECT_EQ(local->position, Vector3(10, 0, 0));
    // The search also walks backwards, from the middle of the arm to its first item.
    EXPECT_EQ(rail->FindNearestItem({}, local), first);
}

TEST_F(RailTest, ARailedBodySlidesDownItsProfileAlongTheGuide) {
    // The guide gives the course along z, the profile the height: 10 down for 20 along, a slope of
    // one half. From z = 5 and y = 12 the sled should be at y = 10.5 when z = 8. It starts at x =
    // 0.5 and must be drawn onto the guide at x = 0.
    LoadScene(R"([
        {"name": "Guide", "components": [{"type": "Zendra.Spline", "points": [[0, 0, -20], [0, 0, 50]]}]},
        {"name": "Profile", "components": [{"type": "Zendra.Spline", "points": [[0, 0, 0], [20, -10, 0]]}]},
        {"name": "Rail", "position": [1, 12, 5], "components": [
            {"type": "RigidbodyRail", "guide": {"object": "Guide"}, "profile": {"object": "Profile"}}]},
        {"name": "Sled", "position": [0.5, 12, 5], "components": [
            {"type": "Zendra.Rigidbody"}, {"type": "Zendra.ConfigurableJoint", "zMotion": 100},
            {"type": "Karvo.Levels.Railed", "rail": {"object": "Rail"}}]}])");
    StepSeconds(1.5f);
    const Vector3 position = SceneManager::FindObject("Sled")->GetTransform()->Position();
    EXPECT_GT(position.z, 8);
    EXPECT_NEAR(position.x, 0, 0.05f);
    EXPECT_NEAR(position.y, 12 - (position.z - 5) / 2, 0.05f);
}

TEST_F(RailTest, TheGroundUnderAPointIsFoundOnTheGroundLayerOnly) {
    constexpr int GroundLayer = 17;
    const auto slab = [this](float top, int layer) {
        // The box is 1 high and centred half a unit below top, so its upper face lies at top. It
        // covers 5 units to each side in x and z.
        const Ref<GameObject> object = Spawn(fmt::format(R"({{"position": [0, {}, 0],
            "components": [{{"type": "Zendra.BoxCollider", "size": [10, 1, 10]}}]}})",
                                                         top - 0.5f));
        object->SetLayer(layer);
        return object;
    };
    // A point below the ground is lifted to its top, so the query cannot just look down from the
    // point. Where no ground is found, because of the layer or because x = 20 lies beyond the
    // slab, the point comes back unchanged.
    const struct {
        const char* name;
        float groundTop;
        int groundLayer;
        Vector3 point;
        Vector3 expected;
    } cases[] = {
        {"above the ground", 2, GroundLayer, {1, 30, -2}, {1, 2, -2}},
        {"below its top", 2, GroundLayer, {1, -40, -2}, {1, 2, -2}},
        {"ground on another layer", 2, 0, {1, 30, -2}, {1, 30, -2}},
        {"beside the ground", 2, GroundLayer, {20, 30, 0}, {20, 30, 0}},
    };
    for (const auto& [name, groundTop, layer, point, expected] : cases) {
        const Ref<GameObject> ground = slab(groundTop, layer);
        Step();
        EXPECT_TRUE(Vector3::Approximately(TrackRailFollow::GetPointOnGround(point), expected)) << name;
        // The slab goes at once because the next case puts its own in the same place; one left
        // behind on the ground layer would be found in the case that expects none.
        DestroyImmediate(ground);
    }
}

} // namespace
} // namespace Karvo::Track
