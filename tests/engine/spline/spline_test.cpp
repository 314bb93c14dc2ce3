/*
 * Spawns splines from JSON and checks lengths, points, tangents and the mapping between parameter
 * and distance. A parameter runs from 0 to 1 along the curve, a distance in units of length.
 * Control points come from the component's own list or, without one, from child transforms.
 */
#include "engine/spline/spline.h"
#include "support/engine_test.h"

namespace Zendra {
namespace {

using SplineTest = Testing::EngineTest;

TEST_F(SplineTest, MeasuresAndSamplesAStraightLineWithUnevenKnots) {
    const auto spline = Spawn(R"({"position": [0, 5, 0], "rotation": [0, 90, 0], "components": [
        {"type": "Zendra.Spline", "points": [[0, 0, 0], [0, 0, 2], [0, 0, 2], [0, 0, 20]], "sampleSpacing": 9}]})")
                            ->GetComponent<Spline>();
    EXPECT_FLOAT_EQ(spline->Length(), 20);
    // The repeated point adds no stretch of its own, so distances 0, 2 and 20 lie at parameters 0,
    // 0.5 and 1. Distance 11 is halfway from 2 to 20, hence 0.75.
    EXPECT_FLOAT_EQ(spline->ParameterToDistance(0.5f), 2);
    EXPECT_FLOAT_EQ(spline->DistanceToParameter(11), 0.75f);
    EXPECT_FLOAT_EQ(spline->NearestParameter({3, 0, 11}), 0.75f);
    EXPECT_EQ(spline->DistanceToParameter(-1), 0);
    EXPECT_EQ(spline->DistanceToParameter(Math::Infinity), 1);
    EXPECT_EQ(spline->PointAt(std::nanf(""), Spline::Space::Local), Vector3::Zero);
    // Parameter 7 clamps to 1, and the local end (0, 0, 20) is turned by 90 degrees and lifted by
    // 5.
    EXPECT_LT(Vector3::Distance(spline->PointAt(7), {20, 5, 0}), 1e-4f);
    EXPECT_LT(Vector3::Distance(spline->TangentAt(0.3f), Vector3::Right), 1e-4f);
    // The stretch of 18 is cut in two to keep to the spacing of 9.
    EXPECT_THAT(spline->SamplePoints(Spline::Space::Local),
                testing::ElementsAre(Vector3(0, 0, 0), Vector3(0, 0, 2), Vector3(0, 0, 11), Vector3(0, 0, 20)));
}

TEST_F(SplineTest, AClosedCurveIsSmoothWhereItsEndsMeet) {
    const auto spline = Spawn(R"({"components": [{"type": "Zendra.Spline", "closed": true, "points":
        [[10, 0, 0], [7.07, 0, 7.07], [0, 0, 10], [-7.07, 0, 7.07], [-10, 0, 0], [-7.07, 0, -7.07], [0, 0, -10],
         [7.07, 0, -7.07]]}]})")
                            ->GetComponent<Spline>();
    EXPECT_NEAR(spline->Length(), 20 * Math::Pi, 0.5f);
    EXPECT_LT(Vector3::Distance(spline->TangentAt(0), Vector3::Forward), 1e-4f);
    EXPECT_LT(Vector3::Distance(spline->TangentAt(1), Vector3::Forward), 1e-4f);
}

TEST_F(SplineTest, ReadsItsChildrenAgainWhenEnabled) {
    const auto object = Spawn(R"({"components": [{"type": "Zendra.Spline"}],
        "children": [{}, {"name": "End", "position": [0, 0, 4], "rotation": [0, 0, 90]}]})");
    const auto spline = object->GetComponent<Spline>();
    EXPECT_LT(Vector3::Distance(spline->UpAt(1), Vector3::Left), 1e-4f);

    DestroyImmediate(object->GetTransform()->Find("End")->GetGameObject());
    // Children are read on enabling, so the destroyed one still counts until the object is
    // switched off and on.
    EXPECT_FLOAT_EQ(spline->Length(), 4);
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(spline->Length(), 0);
    EXPECT_EQ(spline->PointAt(spline->DistanceToParameter(1)), Vector3::Zero);
}

} // namespace
} // namespace Zendra
