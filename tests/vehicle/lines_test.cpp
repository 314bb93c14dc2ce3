/*
 * Checks how lines get their shape and detail level: a profile laid along a guide spline, a spline
 * rebuilt from child transforms, and a bias chosen by importance. Scenes are built from JSON, and
 * the results are read back through the line or generator.
 */
#include "support/engine_test.h"
#include "vehicle/lines/lines.h"

namespace Karvo::Levels::Lines {
namespace {

using LinesTest = Testing::EngineTest;

TEST_F(LinesTest, MapsAProfileOntoItsGuide) {
    LoadScene(R"([
        {"name": "Guide", "components": [{"type": "Zendra.Spline", "points": [[0, 0, 0], [0, 0, 100]]}]},
        {"name": "Line", "position": [2, 1, 10], "components": [
            {"type": "Zendra.Spline", "points": [[0, 0, 0], [8, 6, 0]]},
            {"type": "Karvo.Levels.Lines.GuideLineGenerator", "guide": {"object": "Guide"},
             "profile": {"object": "Line"}}]}])");
    const auto line = SceneManager::FindComponent<GuideLineGenerator>();
    const auto frame = line->GetPoint(5, Spline::Space::World);
    // The profile is 10 long, so distance 5 is its middle, (4, 3, 0). Its x becomes distance along
    // the guide, which runs in z: 10 + 4 = 14. Its y adds to the line's height: 1 + 3 = 4. The x
    // of 0 comes from the guide.
    EXPECT_LT(Vector3::Distance(frame.position, {0, 4, 14}), 1e-3f);
    EXPECT_LT(Vector3::Distance(frame.tangent, {0, 0.6f, 0.8f}), 1e-3f);
    EXPECT_LT(Vector3::Distance(frame.normal, Vector3::Right), 1e-3f);
    EXPECT_LT(Vector3::Distance(frame.up, {0, 0.8f, -0.6f}), 1e-3f);
    // The local point is the world one less the line's position: (0, 4, 14) - (2, 1, 10).
    EXPECT_LT(Vector3::Distance(line->GetPoint(5, Spline::Space::Local).position, {-2, 3, 4}), 1e-3f);

    DestroyImmediate(line->GetGeometry()->GetGameObject());
    // The line must not hold on to the destroyed geometry object.
    EXPECT_EQ(line->GetGeometry(), line->GetTransform()->Find("Geometry"));
}

TEST_F(LinesTest, ASyncedSplineFollowsItsChildren) {
    const auto object = Spawn(R"({"name": "S", "children": [{}, {"position": [4, 0, 0]}, {"position": [9, 0, 0]}],
        "components": [{"type": "Zendra.Spline"},
            {"type": "Plugins.Arcline.Runtime.Base.ArclineSpline_SyncSplineByTransformChildrenChanged"},
            {"type": "Karvo.Levels.Lines.LineGenerator", "arcline": {"object": "S"}}]})");
    // Without ranges of its own, a generator covers the whole spline.
    const auto generator = object->GetComponent<LineGenerator>();
    ASSERT_EQ(generator->GetRanges().size(), 1);
    EXPECT_FLOAT_EQ(generator->GetRanges().at(0).end, 9);
    DestroyImmediate(object->GetTransform()->GetChild(2)->GetGameObject());
    Step();
    EXPECT_FLOAT_EQ(generator->GetRanges().at(0).end, 4);
    // The whole-spline range is worked out on request and not stored in the field, which is how it
    // could shrink from 9 to 4.
    EXPECT_TRUE(generator->ranges.empty());

    generator->ranges = {{1, 2}, {3, 4}};
    EXPECT_EQ(generator->GetRanges().size(), 2);
}

TEST_F(LinesTest, ALessImportantLineAsksForAGreaterLodBias) {
    // A line that names no importance gets the same bias as High, 0.
    const std::pair<const char*, float> cases[] = {
        {R"({"type": "Karvo.Levels.Lines.Tube"})", 0},
        {R"({"type": "Karvo.Levels.Lines.Carpet", "importance": "High"})", 0},
        {R"({"type": "Karvo.Levels.Lines.Chain", "importance": "Normal"})", 0.33f},
        {R"({"type": "Karvo.Levels.Lines.Pylons", "importance": "Low"})", 0.66f},
        {R"({"type": "Karvo.Levels.Lines.Terrace", "importance": "Low"})", 0.66f},
    };
    for (const auto& [line, bias] : cases)
        EXPECT_EQ(Spawn(Text::Replace(R"({"components": [LINE]})", "LINE", line))->GetComponent<Line>()->GetLodBias(),
                  bias)
            << line;
}

} // namespace
} // namespace Karvo::Levels::Lines
