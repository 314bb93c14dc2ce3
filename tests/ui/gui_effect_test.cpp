/*
 * Tests timed interface effects and the player that drives them. Most cases use a rotation to 80
 * degrees, so that progress p can also be read as an angle of 80p. A test starts a play, steps a
 * known number of frames and compares the progress; 60 frames make a second, so 30 of them bring a
 * one-second effect to 0.5. Two small types defined here stand in where the rotation cannot show
 * enough: one never becomes ready, the other watches when in a frame the progress moves. Log
 * warnings and the count of finished plays cover the rest.
 */
#include "support/engine_test.h"
#include "ui/effects/gui_effect_player.h"

namespace Quarnel {
namespace {

using testing::ElementsAre;
using enum GUIEffectPlayer::PlayMode;

/// An effect whose element is never ready; it counts what it is asked to apply.
struct UnreadyEffect final : GUIEffect {
    bool Initialize() override { return false; }
    void SetProgress(float /*percent*/) override { ++applied; }

    int applied = 0;
};

// Registers the type under a name, so that the JSON of a test can ask for it.
const auto registered = Class<UnreadyEffect>("Test.UnreadyEffect");

/// Reads the effect in its own Update and LateUpdate, and counts in which part of the frame it moved.
struct PhaseProbe final : Component {
    // A change seen here happened after the last LateUpdate, one seen in LateUpdate happened after
    // this frame's Update. Both share `last`, so a move is counted once.
    void Update() override { Read(betweenFrames); }
    void LateUpdate() override { Read(withinFrame); }
    void Read(int& moves) {
        const float now = effect->Progress();
        // Adds 1 for a changed value and 0 for the same one.
        moves += now != last;
        last = now;
    }

    Ref<GUIEffect> effect;
    float last = 0;
    int withinFrame = 0;
    int betweenFrames = 0;
};

const auto probeRegistered = Class<PhaseProbe>("Test.PhaseProbe");

// Holds the effect and the player of one object and counts the plays that the player finishes.
class GUIEffectTest : public Testing::EngineTest {
protected:
    // `seconds` is pasted into the JSON as a number. `passes` is not reset here, so a test that
    // calls this again must do so itself.
    void Make(const std::string& seconds) {
        const auto object = Spawn(R"({"components": [{"type": "Quarnel.GUIEffectPlayer"},
            {"type": "Quarnel.GUIEffectRotating", "_endLocalAngles": [0, 0, 80], "_defaultTime": )" +
                                  seconds + "}]}");
        effect = object->GetComponent<GUIEffect>();
        player = object->GetComponent<GUIEffectPlayer>();
        player->finished += [this] { ++passes; };
    }

    Ref<GUIEffect> effect;
    Ref<GUIEffectPlayer> player;
    int passes = 0;
};

TEST_F(GUIEffectTest, APlayGoesOnFromWhereTheEffectStands) {
    Make("1");
    // With scaled time stopped, any progress below comes from the unscaled clock.
    Time::SetTimeScale(0);
    effect->Play(true);
    Step(30);
    EXPECT_NEAR(effect->GetTransform()->LocalEulerAngles().z, 40, 0.1);
    // Turns around at 0.5 and keeps its speed: 15 frames take off 0.25, not half of what is left.
    const Routine back = effect->Play(false);
    Step(15);
    EXPECT_NEAR(effect->Progress(), 0.25, 1e-3);
    // 15 more frames would do; the three extra ones let the routine end, with the progress at
    // exactly 0.
    Step(18);
    EXPECT_FALSE(back.IsRunning());
    EXPECT_EQ(effect->Progress(), 0);

    // A negative length starts no routine but jumps straight to the end. That is why the progress
    // is 1 below.
    EXPECT_FALSE(effect->Play(true, -1));
    effect->SetEnabled(false);
    // A disabled effect warns and changes nothing; a jump to the start would have left 0.
    EXPECT_FALSE(effect->Play(false, 0));
    EXPECT_EQ(effect->Progress(), 1);
    EXPECT_THAT(TakeWarnings(), ElementsAre("Effect not enabled"));
}

TEST_F(GUIEffectTest, ThePlayerJumpsPlaysBackwardAndStopsItsPlay) {
    Make("1");
    Time::SetTimeScale(0);
    effect->SetNormalizedTime(0.5f);
    EXPECT_NEAR(effect->GetTransform()->LocalEulerAngles().z, 40, 1e-3);
    player->SetEffectToEnd();
    EXPECT_EQ(effect->Progress(), 1);
    EXPECT_NEAR(effect->GetTransform()->LocalEulerAngles().z, 80, 1e-3);

    player->PlayEffectInverse();
    Step(15);
    EXPECT_NEAR(effect->Progress(), 0.75, 1e-3);
    // Stopping holds the effect where it is and does not count as a finished play.
    player->InternalStop();
    Step(5);
    EXPECT_NEAR(effect->Progress(), 0.75, 1e-3);
    EXPECT_EQ(passes, 0);

    player->PlayEffectInverse();
    // From 0.75 the way back takes 45 frames, so 50 are enough. A play that began again at 1 would
    // need 60 and not be done.
    Step(50);
    EXPECT_EQ(effect->Progress(), 0);
    EXPECT_EQ(passes, 1);
}

TEST_F(GUIEffectTest, AnEffectThatCannotBeInitializedWarnsAndNeverChanges) {
    const auto object =
        Spawn(R"({"components": [{"type": "Quarnel.GUIEffectPlayer"}, {"type": "Test.UnreadyEffect"}]})");
    const auto unready = object->GetComponent<UnreadyEffect>();
    const auto unreadyPlayer = object->GetComponent<GUIEffectPlayer>();
    EXPECT_FALSE(unready->Play(true, 1));
    unready->SetNormalizedTime(1);
    // One warning for each of the two calls above.
    EXPECT_THAT(TakeWarnings(), ElementsAre("Not initialized", "Not initialized"));

    // The player keeps its timing and ends its play, without a change to the effect.
    int ended = 0;
    unreadyPlayer->finished += [&] { ++ended; };
    EXPECT_TRUE(unreadyPlayer->PlayEffect(true, 2 * FrameSeconds));
    // One frame more than the play is long.
    Step(3);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(TakeWarnings().empty());
    EXPECT_EQ(unready->Progress(), 0);
    EXPECT_EQ(unready->applied, 0);
}

TEST_F(GUIEffectTest, ModesKeepRunningWhenStartedDuringAnotherPlay) {
    // Mode, finished plays and progress after 6.5 s of a 2 s effect. Loop ends passes at 2, 4 and
    // 6 s and is 0.5 s into the next, which is 0.25. PingPong is on its way back then, at 1 - 0.25
    // = 0.75. The global modes reach the same values but never report an end.
    const std::tuple<GUIEffectPlayer::PlayMode, int, float> cases[] = {
        {Once, 1, 1}, {Loop, 3, 0.25f}, {PingPong, 3, 0.75f}, {LoopGlobal, 0, 0.25f}, {PingPongGlobal, 0, 0.75f}};
    for (const auto& [mode, expectedPasses, progress] : cases) {
        for (const auto step : {GUIEffectPlayer::UpdateMode::Update, GUIEffectPlayer::UpdateMode::LateUpdate,
                                GUIEffectPlayer::UpdateMode::FixedUpdate}) {
            Reboot();
            // The counter belongs to the fixture and would carry over from the case before.
            passes = 0;
            Make("2");
            player->updateMode = step;
            // Starts a play in the default mode, so that the second call comes while one is
            // running.
            player->PlayEffect();
            player->playMode = mode;
            player->PlayEffect();
            StepSeconds(6.5f);
            EXPECT_EQ(passes, expectedPasses) << Value(mode).ToString();
            // The tolerance of 0.08 is 0.16 s of the 2 s.
            EXPECT_NEAR(effect->Progress(), progress, 0.08) << Value(mode).ToString();

            const float reached = effect->Progress();
            // Disabling the player ends its play, also in the modes that would run on for good.
            player->SetEnabled(false);
            Step(5);
            EXPECT_EQ(effect->Progress(), reached);
        }
    }
}

TEST_F(GUIEffectTest, APlayerAppliesItsProgressInThePhaseOfItsStepKind) {
    // An Update player moves the effect after the frame's updates, a LateUpdate player at the end of the frame,
    // which is read only in the next frame: the last of the twenty moves is not seen yet.
    const std::tuple<GUIEffectPlayer::UpdateMode, int, int> cases[] = {
        {GUIEffectPlayer::UpdateMode::Update, 20, 0}, {GUIEffectPlayer::UpdateMode::LateUpdate, 0, 19}};
    for (const auto& [mode, withinFrame, betweenFrames] : cases) {
        Reboot();
        Make("1");
        const auto probe = effect->GetGameObject()->AddComponent<PhaseProbe>();
        // Must be set before the next step, because the probe reads the effect in its first
        // Update.
        probe->effect = effect;
        Step();
        player->updateMode = mode;
        player->PlayEffect();
        Step(20);
        // Twenty frames are a third of the second; this makes sure that the effect ran at all.
        EXPECT_GT(effect->Progress(), 0.2f) << Value(mode).ToString();
        EXPECT_EQ(probe->withinFrame, withinFrame) << Value(mode).ToString();
        EXPECT_EQ(probe->betweenFrames, betweenFrames) << Value(mode).ToString();
    }
}

TEST_F(GUIEffectTest, OddSettingsNeitherHangNorFail) {
    // With no length, a loop has no time to wait for between passes and still must not spin for
    // ever.
    Make("0");
    // The last value is none of the named modes; it gives the one warning expected below.
    for (const auto mode : {Loop, PingPong, LoopGlobal, GUIEffectPlayer::PlayMode{0}}) {
        player->playMode = mode;
        player->RestartEffect();
        Step(3);
    }
    // A global mode of no length holds the effect at its start.
    for (const auto mode : {LoopGlobal, PingPongGlobal}) {
        player->playMode = mode;
        // Starts from 1, so that the 0 below can only come from the play.
        player->SetEffectToEnd();
        player->PlayEffect();
        Step(3);
        EXPECT_EQ(effect->Progress(), 0) << Value(mode).ToString();
    }
    EXPECT_THAT(TakeWarnings(), ElementsAre("Unknown play mode: 0"));
    // A player without an effect takes all these calls without an exception; the play is refused.
    const auto bare = GameObject::Create()->AddComponent<GUIEffectPlayer>();
    bare->RestartEffect();
    EXPECT_FALSE(bare->PlayEffect(true, 1));
    bare->SetEffectToEnd();
}

TEST_F(GUIEffectTest, ThePlayerReadsTheClockOfItsStepKind) {
    using enum GUIEffectPlayer::UpdateMode;
    Make("1");
    // Leave every clock at a time of its own: the frame time halved, the physics clock behind it and the
    // real time ahead of the unscaled one.
    Time::SetTimeScale(0.5f);
    // While paused, the real time runs on and the unscaled time stands still.
    Application::SetPaused(true);
    Step(3);
    Application::SetPaused(false);
    Step(7);
    // Real time, time scale, step kind and the clock that has to result. Real time wins over the
    // other two settings; otherwise the step kind picks the frame or the physics clock. No frame
    // passes between here and the comparisons, so the copied times stay exact.
    const std::tuple<bool, bool, GUIEffectPlayer::UpdateMode, double> cases[] = {
        {false, true, Update, Time::Now()},
        {false, true, LateUpdate, Time::Now()},
        {false, true, FixedUpdate, Time::FixedNow()},
        {false, false, Update, Time::UnscaledNow()},
        {false, false, FixedUpdate, Time::FixedUnscaledNow()},
        {true, true, FixedUpdate, Time::RealNow()}};
    // If these clocks agreed, reading the wrong one would go unnoticed.
    ASSERT_NE(Time::Now(), Time::FixedNow());
    ASSERT_NE(Time::UnscaledNow(), Time::FixedUnscaledNow());
    for (const auto& [useRealtime, useTimeScale, mode, clock] : cases) {
        player->useRealtime = useRealtime;
        player->useTimeScale = useTimeScale;
        player->updateMode = mode;
        EXPECT_EQ(player->GetTimer(), clock)
            << Value(mode).ToString() << ", realtime " << useRealtime << ", scaled " << useTimeScale;
    }
}

TEST_F(GUIEffectTest, OnlyTheRealTimeClockRunsWhileTheApplicationIsPaused) {
    Make("1");
    // Returns how far the player's timer moves during 30 paused frames, which is half a second of
    // real time.
    const auto pausedFor = [this](bool useRealtime, bool useTimeScale) {
        player->useRealtime = useRealtime;
        player->useTimeScale = useTimeScale;
        const double before = player->GetTimer();
        Application::SetPaused(true);
        Step(30);
        Application::SetPaused(false);
        return player->GetTimer() - before;
    };
    EXPECT_NEAR(pausedFor(true, false), 0.5, 0.02);
    // The time scale setting makes no difference once real time is chosen.
    EXPECT_NEAR(pausedFor(true, true), 0.5, 0.02);
    EXPECT_EQ(pausedFor(false, false), 0);
    EXPECT_EQ(pausedFor(false, true), 0);
}

} // namespace
} // namespace Quarnel
