/*
 * Tests keyframe curves, the Animator's states, events and inverse kinematics, and the ClipPlayer.
 * Content is written as inline JSON, spawned, then advanced by whole frames; a ClipProbe component
 * on the object turns clip events into log lines, which the tests drain with TakeInfos and compare
 * in order. The same probe feeds targets to the animator during its IK callback. Expected numbers
 * follow from a frame of 1/60 second, so 96 frames are 1.6 seconds.
 */
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "support/engine_test.h"

namespace Zendra {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Stands on the animated object as the receiver of "Note" events and as the source of IK targets.
// Tests set its public fields and let the next frame pick them up.
class ClipProbe final : public Component, public IIkListener {
public:
    IkTargets targets;
    Callback<> onNote;

    // Logs before running the callback, so the event is on record even when the callback destroys
    // this component's object.
    void Note(const std::string& text) {
        Log::Info(text);
        onNote();
    }
    // Copies the targets in anew on each IK callback, so a test changes the pose by editing
    // targets and ends it by disabling the probe.
    void OnAnimatorIK(int /*layer*/) override { GetComponent<Animator>()->Ik() = targets; }
};

const auto registered = Class<ClipProbe>("Test.ClipProbe").Method("Note", &ClipProbe::Note);

TEST(AnimationCurveTest, InterpolatesBySlopes) {
    // A key is time, value, slope in, slope out, and the keys are given out of order on purpose.
    // Unset slopes give a straight line (0.25 gives 0.5), an infinite slope holds the value until
    // the next key (1.9 still gives 2), and times outside the keys take the nearest end. Between 2
    // and 3 both slopes are 0, so a quarter of the way in the value is 1 - (3/16 - 2/64) =
    // 0.84375.
    const AnimationCurve curve({{3, 0, 0.0f}, {0, 0}, {1, 2, {}, Math::Infinity}, {2, 1, {}, 0.0f}});
    const std::pair<float, float> cases[] = {{-1, 0}, {0.25f, 0.5f}, {1.9f, 2}, {2, 1}, {2.25f, 0.84375f}, {9, 0}};
    for (const auto& [time, value] : cases)
        EXPECT_FLOAT_EQ(curve.Evaluate(time), value) << time;
}

class AnimationTest : public Testing::EngineTest {
protected:
    AnimationTest() {
        // Slide lasts 2 seconds. Its events are listed out of time order and one track names an
        // object that does not exist; neither may stop the clip from loading or playing. The
        // position track keys x alone, so Part must keep its y of 7.
        AddContent("Slide", R"({"asset": {"type": "Zendra.AnimationClip",
            "tracks": [{"path": "Part", "property": "localPosition", "x": [[0, 0], [2, 10]]},
                       {"path": "Part", "property": "localEulerAngles", "x": [[0, 0], [2, 180]]},
                       {"path": "Lamp", "property": "active", "value": [[0, 1], [1.5, 0]]},
                       {"path": "Missing", "property": "active", "value": [[0, 1]]}],
            "events": [[2, "Note", "end"], [0, "Note", "start"], [1, "Note", "middle"]]}})");
        // "Over" exists only in the second layer, which lets tests tell a search through the
        // layers from a lookup in one layer. Slide is used at normal speed by one state and at
        // four times the speed by Intro, which leads on to Loop.
        _object = Spawn(R"({"components": [{"type": "Test.ClipProbe"},
            {"type": "Zendra.ClipPlayer", "clips": [{"asset": "Slide"}]},
            {"type": "Zendra.Animator", "controller": {"layers": [{"states": [
                {"name": "Idle"},
                {"name": "Slide", "clip": {"asset": "Slide"}},
                {"name": "Intro", "clip": {"asset": "Slide"}, "speed": 4, "next": "Loop"},
                {"name": "Loop", "clip": {"length": 1, "loop": true, "events": [[0, "Note", "a"], [1, "Note", "z"]]}},
                {"name": "Instant", "clip": {"events": [[0, "Note", "now"]]}}]},
              {"states": [{"name": "Rest"}, {"name": "Over", "clip": {"tracks": [
                {"path": "Part", "property": "localPosition", "x": [[0, -1]]}]}}]}]}}],
            "children": [{"name": "Part", "position": [0, 7, 0]}, {"name": "Lamp"}]})");
        _animator = _object->GetComponent<Animator>();
        _part = _object->GetTransform()->Find("Part");
    }

    Ref<GameObject> _object;
    Ref<Animator> _animator;
    Ref<Transform> _part;
};

TEST_F(AnimationTest, AStatePosesItsObjectsAndFiresEachEventOnce) {
    _animator->Play("Slide");
    // Play by itself fires nothing, not even the event at time 0; that waits for the next step.
    EXPECT_THAT(TakeInfos(), IsEmpty());
    Step(96);
    // After 1.6 of 2 seconds x is 8 of 10 and the angle is 144 of 180 degrees, and Lamp has been
    // off since 1.5.
    EXPECT_NEAR(Vector3::Distance(_part->LocalPosition(), {8, 7, 0}), 0, 1e-3f);
    EXPECT_TRUE(Quaternion::Approximately(_part->LocalRotation(), Quaternion::Euler(144, 0, 0)));
    EXPECT_FALSE(_object->GetTransform()->Find("Lamp")->GetGameObject()->ActiveSelf());

    // Playing the current state again without a time must not restart it: 96 + 84 frames make 3
    // seconds, which is 1.5 lengths of the clip. The pose stays at the last key while the
    // normalized time runs on past 1.
    _animator->Play("Slide");
    Step(84);
    EXPECT_THAT(TakeInfos(), ElementsAre("start", "middle", "end"));
    EXPECT_NEAR(_animator->CurrentState().normalizedTime, 1.5f, 1e-3f);
    EXPECT_EQ(_part->LocalPosition().x, 10);

    // No layer is given, so the state is found in the second layer. Its pose wins over the first
    // layer's x of 10, while layer 0 stays in Slide.
    _animator->Play("Over");
    Step();
    EXPECT_EQ(_part->LocalPosition().x, -1);
    EXPECT_TRUE(_animator->CurrentState(0).IsName("Slide"));
}

TEST_F(AnimationTest, EventsFollowTheStartingPoint) {
    // The time is in clip lengths, so 0.5 of Slide starts at second 1, and an event exactly at the
    // starting point still fires. A start beyond the end, such as 3, acts like the end. Intro
    // needs 2 / 4 = 0.5 seconds, which leaves 0.7 of the 1.2 seconds for Loop: enough for "a" but
    // not for "z".
    const std::tuple<const char*, float, std::vector<std::string>> cases[] = {
        {"Slide", 1, {"end"}},        {"Slide", 3, {"end"}},   {"Slide", 0.5f, {"middle", "end"}},
        {"Loop", 0, {"a", "z", "a"}}, {"Instant", 0, {"now"}}, {"Intro", 0, {"start", "middle", "end", "a"}},
    };
    for (const auto& [state, time, events] : cases) {
        _animator->Play(state, 0, time);
        StepSeconds(1.2f);
        EXPECT_EQ(TakeInfos(), events) << state << " from " << time;
    }
}

TEST_F(AnimationTest, AnEventMayPlayOrDestroy) {
    // One frame now covers about 16.7 seconds of the clip, so its three events fall due in the
    // same step. This puts the change made by the first event in the middle of the run, where the
    // remaining two must be dropped.
    _animator->speed = 1000;
    const auto probe = _object->GetComponent<ClipProbe>();
    probe->onNote = [this] { _animator->Play("Idle"); };
    _animator->Play("Slide");
    Step(2);
    EXPECT_THAT(TakeInfos(), ElementsAre("start"));

    // Here the animator itself disappears while it is delivering events, so it must not go on to
    // "middle" or to the next state.
    probe->onNote = [this] { DestroyImmediate(_object); };
    _animator->Play("Intro");
    Step(2);
    EXPECT_THAT(TakeInfos(), ElementsAre("start"));
}

TEST_F(AnimationTest, DeactivationResetsTheStateButKeepsALaterPlay) {
    _animator->Play("Slide");
    // Deactivating puts the layer back to its first state, Idle, at once.
    _object->SetActive(false);
    EXPECT_TRUE(_animator->CurrentState().IsName("Idle"));
    _animator->Play("Instant");
    // Layer 0 is named explicitly, so "Over" is not looked for in the second layer. The failed
    // call warns and must leave the pending Instant in place, which then fires when the object is
    // active again.
    _animator->Play("Over", 0, 0);
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("no state \"Over\"")));
    Step();
    EXPECT_THAT(TakeInfos(), IsEmpty());
    _object->SetActive(true);
    Step();
    EXPECT_THAT(TakeInfos(), ElementsAre("now"));
}

TEST_F(AnimationTest, TheClipPlayerSamplesAndPlaysByName) {
    // Works on a copy, so that the untouched original shows whether the player resolves "Part"
    // under its own object.
    const auto player = Instantiate(_object)->GetComponent<ClipPlayer>();
    const auto part = player->GetTransform()->Find("Part");
    player->GetState("Slide")->SetTime(1);
    player->Play("Slide");
    // Sample writes the pose at second 1 immediately, giving x = 5, and Stop before the step keeps
    // time from moving on. The log is first read further down, so a "middle" fired by sampling
    // would show there.
    player->Sample();
    player->Stop("Slide");
    Step();
    EXPECT_EQ(part->LocalPosition().x, 5);
    EXPECT_EQ(_part->LocalPosition().x, 0);

    for (int frame = 0; frame < 100; ++frame) {
        // Calling Play on a clip that is already playing must not rewind it. The 130 frames exceed
        // the clip's 120, so it ends by itself with each event fired once; "start" among them
        // shows that Stop had rewound the state from second 1.
        player->Play("Slide");
        Step();
    }
    Step(30);
    EXPECT_THAT(TakeInfos(), ElementsAre("start", "middle", "end"));
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_THROW(player->Play("Other"), KeyNotFoundError);
}

TEST_F(AnimationTest, UnsoundContentIsRefusedAtLoad) {
    // Each text supplies the type's value and then further fields of the asset. In turn they hold
    // a misspelt property, a single value track for a vector, a key without a value, and a next
    // state that does not exist.
    for (const char* asset : {R"("Zendra.AnimationClip", "tracks": [{"property": "localPositon"}])",
                              R"("Zendra.AnimationClip", "tracks": [{"property": "localScale", "value": [[0, 1]]}])",
                              R"("Zendra.AnimationClip", "tracks": [{"property": "localScale", "x": [[0]]}])",
                              R"("Zendra.AnimatorController", "layers": [{"states": [{"next": "Nowhere"}]}])"}) {
        AddContent("Bad", fmt::format(R"({{"asset": {{"type": {}}}}})", asset));
        EXPECT_THROW(Content::LoadNow("Bad"), ContentError) << asset;
    }
}

/// A figure that is turned, scaled and straight-limbed, and gets its body only after it has begun to run. A twist bone
/// sits between its upper and its lower arm.
class IkTest : public Testing::EngineTest {
protected:
    IkTest() {
        // This first Hips has no limbs below it, so the animator begins without a usable body.
        // Head is mapped to the name Skull; the other bones used here go by their own names.
        const auto rig = Spawn(R"({"position": [5, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2],
            "components": [{"type": "Zendra.Animator", "boneNames": [["Head", "Skull"]]}, {"type": "Test.ClipProbe"}],
            "children": [{"name": "Hips"}]})");
        _animator = rig->GetComponent<Animator>();
        _probe = rig->GetComponent<ClipProbe>();
        Step();
        // The parent is set without keeping the world placement, so the rig's scale of 2 applies:
        // shoulder to elbow is (0.1 + 0.2) * 2 = 0.6 and elbow to hand 0.25 * 2 = 0.5, a reach of
        // 1.1. Rebind must come after this, as the animator has already run without these bones.
        Spawn(R"({"name": "Hips", "position": [0, 1, 0], "children": [{"name": "Spine", "children": [
            {"name": "Skull", "position": [0, 0.6, 0], "rotation": [0, 0, 90]},
            {"name": "RightUpperArm", "position": [0.2, 0.5, 0], "children": [
                {"name": "RightArmTwist", "position": [0.1, 0, 0], "children": [
                    {"name": "RightLowerArm", "position": [0.2, 0, 0], "children": [
                        {"name": "RightHand", "position": [0.25, 0, 0]}]}]}]}]}]})")
            ->GetTransform()
            ->SetParent(rig->GetTransform(), false);
        _animator->Rebind();
    }

    Vector3 At(HumanBone bone) const { return _animator->GetBone(bone)->Position(); }

    Ref<Animator> _animator;
    Ref<ClipProbe> _probe;
};

TEST_F(IkTest, AHandReachesItsGoalWithTheElbowTowardsTheHint) {
    _probe->targets.bodyPosition = {5, 1, 0};
    _probe->targets.bodyRotation = Quaternion::Euler(20, 90, 0);
    for (int round = 0; round < 50; ++round) {
        // Lets the body target take effect before the shoulder is measured, since the goal is
        // placed relative to it.
        Step();
        const Vector3 shoulder = At(HumanBone::RightUpperArm);
        const Vector3 direction = Random::OnUnitSphere();
        // The hint lies at a right angle to the arm's direction, so the elbow's bend can be
        // compared with it directly.
        const Vector3 side = Vector3::Cross(direction, Random::OnUnitSphere()).Normalized();
        // Distances of 0.2 to 1.05 stay inside what limbs of 0.6 and 0.5 can span, 0.1 to 1.1, so
        // the hand has to arrive exactly.
        const IkTargets::Goal goal{shoulder + direction * Random::Range(0.2f, 1.05f), Random::Rotation(), 1, 1};
        _probe->targets[IkGoal::RightHand] = goal;
        _probe->targets[IkHint::RightElbow] = {shoulder + side, 1};
        Step();
        const Vector3 elbow = At(HumanBone::RightLowerArm) - shoulder;
        EXPECT_LT(Vector3::Distance(At(HumanBone::RightHand), goal.position), 1e-3f);
        EXPECT_LT(Vector3::Angle(Vector3::ProjectOnPlane(elbow, direction), side), 1);
        // The twist bone between shoulder and elbow must not bend: the distance stays the full
        // 0.6.
        EXPECT_NEAR(elbow.Magnitude(), 0.6f, 1e-4f);
        // Two axes that land correctly settle the whole rotation, whichever sign its quaternion
        // has.
        for (const Vector3 axis : {Vector3::Up, Vector3::Forward}) {
            const Vector3 turned = _animator->GetBone(HumanBone::RightHand)->TransformDirection(axis);
            EXPECT_LT(Vector3::Distance(turned, goal.rotation * axis), 1e-4f);
        }
    }
    EXPECT_LT(Vector3::Distance(At(HumanBone::Hips), {5, 1, 0}), 1e-4f);
}

TEST_F(IkTest, WeightsDoNotAddUpAndALimbIsReleased) {
    const Vector3 rest = At(HumanBone::RightHand);
    const Vector3 shoulder = At(HumanBone::RightUpperArm);
    // Half weight must give the midpoint between rest and goal even after ten frames. If a frame
    // started from the previous result instead of the animated pose, the hand would creep towards
    // the goal.
    _probe->targets[IkGoal::RightHand] = {.position = shoulder + Vector3::Up, .positionWeight = 0.5f};
    Step(10);
    EXPECT_LT(Vector3::Distance(At(HumanBone::RightHand), (rest + shoulder + Vector3::Up) / 2), 1e-3f);

    // A goal 9 away is out of reach, so the arm stretches straight at it and ends at its full 1.1.
    _probe->targets[IkGoal::RightHand] = {.position = shoulder + Vector3::Up * 9, .positionWeight = 1};
    Step();
    EXPECT_LT(Vector3::Distance(At(HumanBone::RightHand), shoulder + Vector3::Up * 1.1f), 1e-3f);

    _probe->SetEnabled(false);
    Step();
    EXPECT_LT(Vector3::Distance(At(HumanBone::RightHand), rest), 1e-4f);
}

TEST_F(IkTest, TheHeadTurnsAsFarAsTheClampAllows) {
    const Vector3 wanted = Quaternion::Euler(0, 120, 0) * Vector3::Right;
    // The rig faces right, so the target is 120 degrees off. The clamp leaves (1 - clamp) * 180
    // degrees: 180 allows the full 120, 0.5 stops it at 90 and 1 permits none. The spine takes 0.3
    // of the resulting turn, for example 36 of 120, and the head must make up the rest without
    // overshooting.
    for (const auto& [clamp, turn] : {std::pair(0.0f, 120), {0.5f, 90}, {1.0f, 0}}) {
        _probe->targets.lookAt = {At(HumanBone::Head) + wanted, 1, 0.3f, 1, 0, clamp};
        Step();
        EXPECT_NEAR(Vector3::Angle(_animator->GetBone(HumanBone::Head)->Forward(), Vector3::Right), turn, 0.1f);
        EXPECT_NEAR(Vector3::Angle(_animator->GetBone(HumanBone::Spine)->Forward(), Vector3::Right), turn * 0.3, 0.1f);
    }
}

} // namespace
} // namespace Zendra
