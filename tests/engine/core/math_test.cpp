/*
 * Pins down the numeric behaviour of the math types: scalars, vectors, quaternions, matrices,
 * colours, shapes and random numbers. Much of it concerns input without a natural answer, such as
 * NaN, zero vectors, empty ranges and opposite directions, where a defined result is expected.
 * Rotations are compared by what they do to vectors, through the Near helpers, and expected values
 * follow from a left-handed system with Z forward and Y up. The random tests seed the shared
 * generator first, so that their draws repeat.
 */
#include "engine/core/color.h"
#include "engine/core/errors.h"
#include "engine/core/geometry.h"
#include "engine/core/matrix.h"
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <set>

namespace Zendra {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Passes if the points are at most the tolerance apart. A NaN in either makes the comparison false
// and so fails the check.
testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    if (Vector3::Distance(actual, expected) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual.ToString() << " is " << Vector3::Distance(actual, expected) << " from "
                                       << expected.ToString();
}

// q and -q are the same rotation, so components are not compared. Where a rotation takes Forward
// and Up determines it fully, and Up is tried only if Forward agrees.
testing::AssertionResult Near(Quaternion actual, Quaternion expected) {
    const auto forward = Near(actual * Vector3::Forward, expected * Vector3::Forward);
    return forward ? Near(actual * Vector3::Up, expected * Vector3::Up) : forward;
}

TEST(Math, IntegerConversionsAreDefinedForEveryInput) {
    // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. NaN gives 0, and values
    // out of range stop at the nearest limit; 2147483648 is one more than INT32_MAX.
    const struct {
        float value;
        int32_t truncated, rounded, floor, ceiling;
    } cases[] = {
        {2.5f, 2, 2, 2, 3},
        {3.5f, 3, 4, 3, 4},
        {-2.7f, -2, -3, -3, -2},
        {NaN, 0, 0, 0, 0},
        {2147483648.0f, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
        {-Math::Infinity, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Math::ToInt32(c.value), c.truncated);
        EXPECT_EQ(Math::RoundToInt(c.value), c.rounded);
        EXPECT_EQ(Math::FloorToInt(c.value), c.floor);
        EXPECT_EQ(Math::CeilToInt(c.value), c.ceiling);
    }
    EXPECT_EQ(Math::ToInt64(0x1p63), INT64_MAX);
    EXPECT_EQ(Math::WrappingAdd(INT32_MAX, 1), INT32_MIN);
    // 31 * (2^31 - 1) is 31 * 2^31 - 31, which modulo 2^32 leaves 2^31 - 31, or INT32_MAX - 30.
    EXPECT_EQ(Math::WrappingMultiply(INT32_MAX, 31), INT32_MAX - 30);
}

// Differences lie above -180 and up to 180, so a half turn counts as 180 from either side.
TEST(Math, AnglesTakeTheShorterWay) {
    EXPECT_EQ(Math::DeltaAngle(350, 10), 20);
    EXPECT_EQ(Math::DeltaAngle(0, 190), -170);
    EXPECT_EQ(Math::DeltaAngle(0, -180), 180);
    EXPECT_EQ(Math::LerpAngle(350, 10, 0.25f), 355);
    // The way from 10 to 350 is -20. A step of 15 gives -5, which is not wrapped to 355; a step of
    // 25 would pass the target and gives the target as it was written, 350.
    EXPECT_EQ(Math::MoveTowardsAngle(10, 350, 15), -5);
    EXPECT_EQ(Math::MoveTowardsAngle(10, 350, 25), 350);
}

TEST(Math, EmptyAndReversedRangesGiveNumbers) {
    // With the limits reversed the lower one wins. Ranges without length give 0 instead of
    // dividing by zero.
    EXPECT_EQ(Math::Clamp(0, 5, 1), 5);
    EXPECT_EQ(Math::InverseLerp(2, 2, 7), 0);
    EXPECT_EQ(Math::InverseLerp(4, 0, 1), 0.75f);
    EXPECT_EQ(Math::Repeat(-1, 3), 2);
    EXPECT_EQ(Math::Repeat(5, 0), 0);
    // The value runs up to 3 and back down to 0 at 6, so 5 is on the way back at 1.
    EXPECT_EQ(Math::PingPong(5, 3), 1);
    EXPECT_EQ(Math::PingPong(5, 0), 0);
}

TEST(Math, SmoothDampIgnoresTheFrameRateAndKeepsItsLimits) {
    // Splits one second into equal steps and carries the velocity from each to the next. No step
    // may pass the target, 10.
    const auto afterOneSecond = [](int steps, float velocity, float maxSpeed) {
        float position = 0;
        for (int step = 0; step < steps; ++step) {
            position = Math::SmoothDamp(position, 10, velocity, 0.5f, 1.0f / steps, maxSpeed);
            EXPECT_LE(position, 10);
        }
        return position;
    };
    // The critically damped spring at time t: 10 - 10 * (1 + 4t) * exp(-4t), where 4 is 2 divided
    // by the smoothing time of 0.5. At t = 1 this is about 9.08, and 5 steps must come as close to
    // it as 100.
    const float exact = 10 - 50 * std::exp(-4.0f);
    EXPECT_NEAR(afterOneSecond(5, 0, Math::Infinity), exact, 1e-3);
    EXPECT_NEAR(afterOneSecond(100, 0, Math::Infinity), exact, 1e-3);
    // A start velocity of 500 would shoot past the target, so the motion is stopped exactly on it.
    EXPECT_EQ(afterOneSecond(50, 500, Math::Infinity), 10);
    // At a speed of at most 2, one second cannot cover more than 2.
    EXPECT_LT(afterOneSecond(50, 0, 2), 2);
}

TEST(MathVector, ZeroVectorsHaveNoDirection) {
    const Vector3 v = {1, 2, 3};
    // A length of 1e-5 still counts as zero and 2e-5 does not, which fixes the threshold between
    // them.
    EXPECT_EQ(Vector3(1e-5f, 0, 0).Normalized(), Vector3::Zero);
    EXPECT_EQ(Vector3(2e-5f, 0, 0).Normalized(), Vector3::Right);
    EXPECT_EQ(Vector3::Project(v, {}), Vector3::Zero);
    EXPECT_EQ(Vector3::ProjectOnPlane(v, {}), v);
    EXPECT_EQ(Vector3::Angle(v, {}), 0);
    // A negative step moves away from the target, but from the target itself there is no direction
    // to go.
    EXPECT_EQ(Vector3::MoveTowards(v, v, -1), v);
    // An arc from the zero vector has no angle, so the blend falls back to a straight line.
    EXPECT_EQ(Vector3::Slerp({}, v, 0.5f), v / 2);
}

TEST(MathVector, TurnsAndProjects) {
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward, Vector3::Left, Vector3::Up), -90, 1e-4);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right, Vector2::Up), 90, 1e-4);
    // The normal has length 5 and must not scale the result.
    EXPECT_EQ(Vector3::ProjectOnPlane({1, 2, 3}, {0, 5, 0}), Vector3(1, 0, 3));
    EXPECT_EQ(Vector2::Reflect({1, -2}, Vector2::Up), Vector2(1, 2));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({6, 8, 0}, 5), {3, 4, 0}));
    // Angle and length are blended apart: a third of 90 degrees is 30, a third of the way from 1
    // to 4 is 2, and 2 * (cos 30, sin 30) is (sqrt(3), 1).
    EXPECT_TRUE(Near(Vector3::Slerp({1, 0, 0}, {0, 4, 0}, 1.0f / 3), {std::sqrt(3.0f), 1, 0}));
    // Opposite directions leave the plane of the arc open, so just the length is checked.
    EXPECT_NEAR(Vector3::Slerp(Vector3::Up, Vector3::Down, 0.5f).Magnitude(), 1, 1e-5);
}

TEST(MathVector, IndicesAreChecked) {
    Vector3 v = {1, 2, 0};
    v[2] = 3;
    EXPECT_EQ(v.ToString(), "(1.00, 2.00, 3.00)");
    EXPECT_THROW(v[3], RangeError);
    EXPECT_THROW(Vector2::One[-1], RangeError);
    EXPECT_THROW(Matrix4::Identity(0, 4), RangeError);
}

TEST(MathQuaternion, TurnsLeftHandedAboutZThenXThenY) {
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::Forward, Vector3::Right));
    EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 0) * Vector3::Forward, Vector3::Down));
    // Shows the order: Z takes Right to Up, then X takes Up to Forward. With X first, Right would
    // stay put and end at Up.
    EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 90) * Vector3::Right, Vector3::Forward));
    EXPECT_TRUE(Near(Quaternion::Euler(90, 90, 0) * Vector3::Up, Vector3::Right));
}

TEST(MathQuaternion, EulerAnglesReadBackInTheirPlainestForm) {
    // Angles come back in 0 to 360 with the pitch at or beside the poles: 120 becomes 60 with the
    // other two turned by 180. At a pitch of 90 yaw and roll share an axis, so roll reads 0 and
    // yaw takes 50 - 20 = 30; at -90 it takes the sum, 70.
    const std::pair<Vector3, Vector3> cases[] = {
        {{10, 20, 30}, {10, 20, 30}},  {{-10, -20, 390}, {350, 340, 30}}, {{0, 360, 0}, {0, 0, 0}},
        {{40, 70, 0}, {40, 70, 0}},    {{120, 0, 0}, {60, 180, 180}},     {{90, 50, 20}, {90, 30, 0}},
        {{-90, 50, 20}, {270, 70, 0}},
    };
    for (const auto& [given, read] : cases)
        EXPECT_TRUE(Near(Quaternion::Euler(given).EulerAngles(), read, 1e-3f));
}

TEST(MathQuaternion, SurvivesEveryRoundTripAlsoNearThePoles) {
    Random::Seed(1);
    // The pitches crowd around the poles, where yaw and roll are hard to tell apart and rounding
    // hurts most.
    for (const float pitch : {0.0f, 33.0f, 89.9f, 89.999f, 90.0f, 90.001f, 180.0f, -89.99f, -90.0f}) {
        for (int i = 0; i < 50; ++i) {
            const Quaternion q = Quaternion::Euler({pitch, Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f)});
            const Vector3 angles = q.EulerAngles();
            for (int axis = 0; axis < 3; ++axis)
                ASSERT_TRUE(angles[axis] >= 0 && angles[axis] < 360) << angles.ToString();
            ASSERT_TRUE(Near(Quaternion::Euler(angles), q));
            // The up vector given here is neither of unit length nor at right angles to forward,
            // so LookRotation has to straighten it.
            ASSERT_TRUE(Near(Quaternion::LookRotation(q * Vector3::Forward, q * Vector3(0, 2, 1)), q));

            float angle = 0;
            Vector3 axis;
            q.ToAngleAxis(angle, axis);
            ASSERT_TRUE(Near(Quaternion::AngleAxis(angle, axis), q));
        }
    }
}

TEST(MathQuaternion, DegenerateInputGivesARotation) {
    // Directions and axes that are zero or NaN give Identity, so no NaN gets into a transform.
    EXPECT_EQ(Quaternion::LookRotation({}), Quaternion::Identity);
    EXPECT_EQ(Quaternion::LookRotation({NaN, 0, 0}), Quaternion::Identity);
    EXPECT_EQ(Quaternion::AngleAxis(30, {}), Quaternion::Identity);
    EXPECT_EQ(Quaternion(0, 0, 0, 0).Normalized(), Quaternion::Identity);
    // Looking straight up runs along the default up vector, which then cannot fix the roll; the
    // expected answer is a plain pitch of -90.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Up), Quaternion::Euler(-90, 0, 0)));

    for (const Vector3 from : {Vector3::Up, Vector3::Back, Vector3(1, 2, 3).Normalized()}) {
        for (const float miss : {0.0f, 1e-6f, 2e-5f, 1e-4f, 1e-3f, 1.0f}) {
            // The target is almost opposite to the start and misses it by a growing amount. There
            // the cross product that would give the axis is close to zero.
            const Vector3 to = (Vector3::Right * miss - from).Normalized();
            EXPECT_TRUE(Near(Quaternion::FromToRotation(from, to) * from, to)) << miss;
        }
    }
}

// From yaw 10 to 290 the short way is 80 degrees down through 0. Half of it ends at -30, or 330,
// and twice the way at -150, or 210.
TEST(MathQuaternion, BlendsTakeTheShorterWay) {
    const auto yaw = [](float angle) { return Quaternion::Euler(20, angle, 0); };
    EXPECT_NEAR(Quaternion::Angle(yaw(10), yaw(290)), 80, 1e-3);
    EXPECT_TRUE(Near(Quaternion::Lerp(yaw(10), yaw(290), 0.5f), yaw(330)));
    EXPECT_TRUE(Near(Quaternion::Slerp(yaw(10), yaw(290), 0.25f), yaw(350)));
    EXPECT_TRUE(Near(Quaternion::Slerp(yaw(10), yaw(10), 0.5f), yaw(10)));
    EXPECT_TRUE(Near(Quaternion::SlerpUnclamped(yaw(10), yaw(290), 2), yaw(210)));
    EXPECT_TRUE(Near(Quaternion::RotateTowards(yaw(10), yaw(290), 30), yaw(340)));
    // 100 exceeds the 80 that remain, so the result must be the target exactly, not just near it.
    EXPECT_EQ(Quaternion::RotateTowards(yaw(10), yaw(290), 100), yaw(290));
}

TEST(MathMatrix, ComposesAndInverts) {
    const Matrix4 pose = Matrix4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 3, 4});
    const Matrix4 shift = Matrix4::TRS({0, 0, 1}, {}, Vector3::One);
    // Scale comes first, then the turn: (1, 1, 1) becomes (2, 3, 4) and then (4, 3, -2). The
    // position is left out for a vector.
    EXPECT_TRUE(Near(pose.MultiplyVector(Vector3::One), {4, 3, -2}));
    // The right matrix acts first: the origin moves to (0, 0, 1), is scaled to (0, 0, 4), turned
    // to (4, 0, 0) and moved to (5, 2, 3).
    EXPECT_TRUE(Near((pose * shift).MultiplyPoint({}), {5, 2, 3}));
    EXPECT_TRUE(Near(pose.Inverse().MultiplyPoint({5, 5, 1}), Vector3::One));
    // Columns are stored one after another, so index 13 is column 3, row 1: the y of the position.
    EXPECT_EQ(pose.Data()[13], 2);
    EXPECT_EQ(pose.Transposed()(3, 1), 2);
    // A scale of 0 flattens space and cannot be undone; the result is the zero matrix.
    EXPECT_EQ(Matrix4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 0, 1}).Inverse(), Matrix4::Zero);
}

TEST(MathMatrix, ProjectionsLookAlongZ) {
    // With 90 degrees of height and an aspect of 2, the view at distance 1 reaches 1 up and 2
    // sideways. Its corner lands on (1, 1), the near plane on -1 and the far plane on 1.
    const Matrix4 perspective = Matrix4::Perspective(90, 2, 1, 10);
    EXPECT_TRUE(Near(perspective.ProjectPoint({2, 1, 1}), {1, 1, -1}));
    EXPECT_TRUE(Near(perspective.ProjectPoint({-20, 0, 10}), {-1, 0, 1}));
    EXPECT_TRUE(Near(Matrix4::Orthographic(0, 4, 0, 2, 1, 10).ProjectPoint({4, 0, 10}), {1, -1, 1}));
}

TEST(MathColor, BytesAreClampedAndRounded) {
    // Values beyond 0 to 1 are clamped and NaN becomes 0. 0.999 * 255 is 254.7, which rounds to
    // 255 where cutting would give 254.
    EXPECT_EQ(Color32(Color(2, -1, 0.999f, NaN)), Color32(255, 0, 255, 0));
    const Color32 bytes = {1, 127, 254, 255};
    EXPECT_EQ(Color32(bytes.ToColor()), bytes);
}

TEST(MathGeometry, EdgesAndMisses) {
    const Rect rect = {0, 0, 2, 2};
    // The low edges belong to a rectangle and the high ones do not, so two that share just an edge
    // do not overlap.
    EXPECT_TRUE(rect.Contains({0, 0}));
    EXPECT_FALSE(rect.Contains({2, 1}));
    EXPECT_FALSE(rect.Overlaps({2, 0, 1, 1}));
    EXPECT_EQ(rect.Intersection({1, -1, 5, 2}), Rect(1, 0, 1, 1));

    Bounds bounds({}, {2, 2, 2});
    bounds.Encapsulate(Vector3(3, 0, 0));
    // The box reached from -1 to 1 in x and now reaches 3, which gives centre 1 and size 4.
    EXPECT_EQ(bounds, Bounds({1, 0, 0}, {4, 2, 2}));
    // Unlike rectangles, boxes that merely touch do intersect: both have a face at x = 3.
    EXPECT_TRUE(bounds.Intersects({{4, 0, 0}, {2, 2, 2}}));
    EXPECT_FALSE(bounds.Intersects({{4, 3, 0}, {2, 2, 2}}));

    const Plane ground({0, 3, 0}, Vector3(5, 1, 5));
    // The plane lies at height 1 and the ray starts at 4. The result is the distance 3 and not the
    // multiple 1.5 of the direction given, which has length 2.
    EXPECT_EQ(ground.Raycast({{0, 4, 0}, {0, -2, 0}}), 3);
    EXPECT_FALSE(ground.Raycast({{0, 4, 0}, Vector3::Up}));
    EXPECT_FALSE(ground.Raycast({{0, -4, 0}, Vector3::Right}));
}

TEST(MathRandom, ASeedFixesTheSequence) {
    Random::Seed(42);
    // Each draw is the unsigned offset from the lowest integer. Being 64 bits wide, it can be
    // added to INT32_MIN without overflow. A change in how the generator is seeded or advanced
    // shows up here.
    for (const int64_t draw : {0xc2f57bd6u, 0x6b07c4a9u, 0x72b7b29bu})
        EXPECT_EQ(Random::Range(INT32_MIN, INT32_MAX), INT32_MIN + draw);
}

TEST(MathRandom, DrawsStayInTheirRanges) {
    Random::Seed(7);
    std::set<int> rising, falling;
    Vector3 sum;
    constexpr int Draws = 1000;
    for (int i = 0; i < Draws; ++i) {
        // The second bound is left out and the first is included, also when they are reversed:
        // from 2 to -1 the draws are 2, 1 and 0. Equal bounds return the bound.
        rising.insert(Random::Range(-1, 2));
        falling.insert(Random::Range(2, -1));
        ASSERT_EQ(Random::Range(4, 4), 4);
        ASSERT_EQ(Random::Range(0.1f, 0.1f), 0.1f);
        ASSERT_LE(Random::InsideUnitCircle().SqrMagnitude(), 1);
        ASSERT_NEAR(Random::OnUnitSphere().Magnitude(), 1, 1e-5);
        sum += Random::Rotation() * Vector3::Up;
    }
    EXPECT_EQ(rising, std::set({-1, 0, 1}));
    EXPECT_EQ(falling, std::set({0, 1, 2}));
    // Evenly spread directions cancel out. The mean of 1000 unit vectors is typically about 0.03
    // long, well below 0.1, while a bias towards one side would exceed it.
    EXPECT_TRUE(Near(sum / Draws, Vector3::Zero, 0.1f));
}

} // namespace
} // namespace Zendra
