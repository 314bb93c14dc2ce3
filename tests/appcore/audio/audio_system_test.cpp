/*
 * Plays sounds in a running engine and judges them mostly by what is heard: pitch, loudness of
 * each side, and silence. Content is written as JSON, loaded or spawned, and then driven by calls,
 * clicks, graphs, animations or physics. Hear lets time pass and returns the output, while Beeped
 * reads and clears a flag on the fixture's asset, so a check with it belongs directly after the
 * action it is about.
 */
#include "appcore/animation/view_animator.h"
#include "appcore/audio/audio_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/services/device.h"
#include "engine/settings/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "support/sound_test.h"

#include <ranges>

namespace Ostwick::ApplicationCore {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Testing::Sound;

// Play must stay first: the mode test walks the list backwards and needs it to run last.
constexpr PlayMode allModes[] = {PlayMode::Play, PlayMode::PlayRepeat, PlayMode::PlayOneShot,
                                 PlayMode::PlayRepeatAtPoint, PlayMode::PlayAtPoint};

class AudioSystemTest : public Testing::SoundTest {
protected:
    // The tone comes first because AddSound loads its asset at once, and that asset names Tone as
    // its clip. The waits of 0.6 s below rely on its length of 0.3 s.
    AudioSystemTest() {
        AddTone("Tone", 440, 0.3f);
        _beep = AddSound("Beep");
    }

    // The fields are pasted into the JSON after a comma, so they must hold at least one member.
    // They replace the default as a whole: a caller that still wants the sound muted with Sfx has
    // to repeat the tag.
    Ref<AudioAsset> AddSound(const std::string& key, std::string_view fields = R"("_audioTag": "Sfx")") {
        AddContent(key, fmt::format(R"({{"asset": {{"type": "Ostwick.ApplicationCore.AudioListAsset",
                                        "_audioClipList": [{{"asset": "Tone"}}], {}}}}})",
                                    fields));
        return Content::LoadNow(key).As<AudioAsset>();
    }

    static void Enable(bool enabled) { AudioSystem::Instance()->SetEnableAudioByTag("Sfx", enabled); }
    /// Whether the beep was played since the last call.
    bool Beeped() { return std::exchange(_beep->Playing, false); }

    Ref<AudioAsset> _beep;
};

TEST_F(AudioSystemTest, EveryModeSoundsAndOnlyTheRepeatModesGoOn) {
    // Play comes last, on the source that was placed before.
    for (const PlayMode mode : std::views::reverse(allModes)) {
        SCOPED_TRACE(Value(mode).ToString());
        const bool repeats = mode == PlayMode::PlayRepeat || mode == PlayMode::PlayRepeatAtPoint;
        const bool isPlaced = mode == PlayMode::PlayAtPoint || mode == PlayMode::PlayRepeatAtPoint;
        // Play and the two repeating modes hand back a pool item. PlayOneShot and PlayAtPoint
        // return an empty reference, so their callers have nothing to hold.
        EXPECT_EQ(_beep->Play(mode, {2, 0, 0}).IsAssigned(), repeats || mode == PlayMode::Play);
        const Sound sound = Hear();
        EXPECT_NEAR(sound.Frequency(), 440, 15);
        // The point lies 2 units to the right. Comparing with isPlaced checks both ways: a placed
        // sound must be over twice as loud there, and the others must ignore the point.
        EXPECT_EQ(Sound::Loudness(sound.right) > 2 * Sound::Loudness(sound.left), isPlaced);
        StepSeconds(0.6f);
        EXPECT_EQ(Hear().IsSilent(), !repeats);
        _beep->Stop();
        EXPECT_TRUE(Hear().IsSilent());
    }
    // NOLINTNEXTLINE(clang-analyzer-optin.core.EnumCastOutOfRange): no such mode, on purpose
    EXPECT_FALSE(_beep->Play(static_cast<PlayMode>(9), {}));
    EXPECT_TRUE(Hear().IsSilent());
}

TEST_F(AudioSystemTest, AMutedTagIsSilentAlsoAfterARestart) {
    const auto music = AddSound("Music", R"("_audioTag": "Music")");
    music->Play(PlayMode::PlayRepeat, {});
    _beep->Play(PlayMode::PlayRepeat, {});
    Step();
    Enable(false);
    // The sounds of other tags play on.
    EXPECT_FALSE(Hear().IsSilent());
    music->Stop();
    EXPECT_TRUE(Hear().IsSilent());

    Reboot();
    StartListening();
    // The stored number is the reverse of enabled: after Enable(false) the key named by the tag
    // holds 1.
    EXPECT_EQ(Settings::GetInt("Sfx"), 1);
    _beep = Content::LoadNow("Beep").As<AudioAsset>();
    for (const PlayMode mode : allModes) {
        _beep->Play(mode, {});
        EXPECT_TRUE(Hear().IsSilent()) << Value(mode).ToString();
    }
    Spawn(R"({"components": [{"type": "Zendra.AudioSource"},
        {"type": "Ostwick.ApplicationCore.AddAudioSourceAndSetAudioClipFromAudioAsset", "_audioAsset": {"asset": "Beep"}}]})");
    EXPECT_TRUE(Hear().IsSilent());

    // Unmuting brings back loops that were muted. Without this stop the last check could pass
    // although the new Play did nothing.
    _beep->Stop();
    Enable(true);
    _beep->Play(PlayMode::Play, {});
    EXPECT_FALSE(Hear().IsSilent());
}

TEST_F(AudioSystemTest, UnmutingBringsBackOnlyWhatMutingSilenced) {
    // Repeat, play once, stop, mute, unmute.
    const std::pair<std::string_view, bool> cases[] = {{"rmu", true},   {"mru", true},   {"rmmu", true},
                                                       {"rsmu", false}, {"rmsu", false}, {"mrsu", false},
                                                       {"pmu", false},  {"rpmu", false}};
    // Each case ends in u, so the next one starts with the tag enabled. In rmmu the second mute
    // must not make the system forget the loop; in rpmu the single play has taken the loop's
    // place, so nothing is left to bring back.
    for (const auto& [steps, sounds] : cases) {
        for (const char step : steps) {
            if (step == 'r' || step == 'p')
                _beep->Play(step == 'r' ? PlayMode::PlayRepeatAtPoint : PlayMode::Play, {-2, 0, 0});
            else if (step == 's')
                _beep->Stop();
            else
                Enable(step == 'u');
            Step(3);
        }
        const Sound sound = Hear();
        EXPECT_EQ(!sound.IsSilent(), sounds) << steps;
        EXPECT_EQ(Sound::Loudness(sound.left) > Sound::Loudness(sound.right) + 0.01f, sounds) << steps;
        _beep->Stop();
    }
}

TEST_F(AudioSystemTest, AssetsNeverShareASource) {
    const auto first = _beep->Play(PlayMode::Play, {});
    _beep->Stop();
    EXPECT_TRUE(first->IsReleased());
    // A free item is waiting, but it was used for Beep, so Other gets a different one, named after
    // its own key.
    const auto second = AddSound("Other")->Play(PlayMode::Play, {});
    EXPECT_EQ(second->GetAudioSource()->Name(), "AudioSourceInPool for : Other");
    // The same asset gets its earlier item back, and the pool is empty afterwards, so the item was
    // really taken out.
    EXPECT_EQ(_beep->Play(PlayMode::Play, {}), first);
    EXPECT_TRUE(AudioSystem::Instance()->GetComponent<AudioSourcePool>()->ItemsInPool().empty());
    _beep->Stop();
    EXPECT_TRUE(second->GetAudioSource()->IsPlaying());

    // An item taken by name alone goes to whoever asks next once it is free.
    const auto pool = AudioSystem::Instance()->GetComponent<AudioSourcePool>();
    // Get with only a name ties the item to no asset, so Next may reuse it, unlike the items
    // above. The source still keeps the name given by its first taker.
    const auto loose = pool->Get("Loose");
    loose->IntoPool();
    EXPECT_EQ(pool->Get("Next"), loose);
    EXPECT_FALSE(loose->IsReleased());
    EXPECT_THAT(pool->ItemsInPool(), testing::Not(testing::Contains(loose)));
    EXPECT_EQ(loose->GetAudioSource()->Name(), "AudioSourceInPool for : Loose");
}

TEST_F(AudioSystemTest, AnEnabledSoundWaitsOutTheThrottleAndFollowsItsObject) {
    _beep = AddSound("Slow", R"("_audioTag": "Sfx", "_minDelayForNextPlay": 0.5)");
    const auto object = Spawn(R"({"components": [{"type": "Ostwick.ApplicationCore.PlayAudioByEnableEvent",
        "_audioAsset": {"asset": "Slow"}, "_playMode": "PlayRepeatAtPoint", "_audioPointUpdate": true}]})");
    // The delay of 0.5 s holds the first play back but does not drop it: silence for 0.4 s, then
    // sound before 0.6 s.
    EXPECT_TRUE(Hear(0.4f).IsSilent());
    object->GetTransform()->SetPosition({-2, 0, 0});
    EXPECT_FALSE(Hear(0.2f).IsSilent());
    object->GetTransform()->SetPosition({2, 0, 0});
    const Sound moved = Hear(0.6f);
    EXPECT_GT(Sound::Loudness(moved.right), 10 * Sound::Loudness(moved.left));
    object->SetActive(false);
    EXPECT_TRUE(Hear().IsSilent());
    // The loop began before 0.6 s and another 0.6 s have been heard since, so the 0.5 s delay has
    // run out and the sound returns without a wait.
    object->SetActive(true);
    EXPECT_FALSE(Hear().IsSilent());
}

TEST_F(AudioSystemTest, AnEnabledSoundWithoutASourceOfItsOwnPlaysOnce) {
    // For these two modes Play returns no pool item, so the component must cope with an empty
    // reference and must not start the sound again.
    for (const std::string_view mode : {"PlayOneShot", "PlayAtPoint"}) {
        SCOPED_TRACE(mode);
        const auto object =
            Spawn(fmt::format(R"({{"components": [{{"type": "Ostwick.ApplicationCore.PlayAudioByEnableEvent",
            "_audioAsset": {{"asset": "Beep"}}, "_playMode": "{}"}}]}})",
                              mode));
        EXPECT_FALSE(Hear(0.2f).IsSilent());
        StepSeconds(0.6f);
        EXPECT_TRUE(Hear().IsSilent());
        Destroy(object);
    }
}

TEST_F(AudioSystemTest, ASoundKeptUntilDestroyedIsNotReplayedByEnableAndThenFreed) {
    AddSound("Kept", R"("_audioTag": "Sfx", "_withoutBackIntoPool": true)");
    const auto object = Spawn(R"({"components": [{"type": "Ostwick.ApplicationCore.PlayAudioByEnableEvent",
        "_audioAsset": {"asset": "Kept"}, "_playMode": "PlayRepeat", "_disposeAudioSourceByOnDestroy": true}]})");
    EXPECT_FALSE(Hear(0.2f).IsSilent());
    const auto pool = AudioSystem::Instance()->GetComponent<AudioSourcePool>();
    const auto held = std::ranges::find_if(pool->ItemsOutPool(), [](const Ref<AudioSourceInPool>& item) {
        return item->GetAudioSource()->Name() == "AudioSourceInPool for : Kept";
    });
    ASSERT_NE(held, pool->ItemsOutPool().end());
    const Ref<AudioSourceInPool> item = *held;
    object->SetActive(false);
    object->SetActive(true);
    // Disabling silences the loop but does not free its item, and enabling again must not restart
    // it. The item is freed once the object is destroyed.
    EXPECT_TRUE(Hear(0.4f).IsSilent());
    EXPECT_FALSE(item->IsReleased());
    Destroy(object);
    Step();
    EXPECT_TRUE(item->IsReleased());
}

TEST_F(AudioSystemTest, ControlsAndAnimationsTriggerSounds) {
    const auto root = Spawn(R"({"name": "Root", "components": [{"type": "Zendra.ToggleGroup", "allowSwitchOff": true},
        {"type": "Ostwick.ApplicationCore.ViewAnimator"}], "children": [
        {"components": [{"type": "Zendra.Button"},
            {"type": "Ostwick.ApplicationCore.PlayAudioByClickButtonEvent"},
            {"type": "Ostwick.ApplicationCore.PlayAudioByClickButtonEvent", "_audioAsset": {"asset": "Beep"}}]},
        {"components": [{"type": "Zendra.Toggle"}], "children": [{"components": [
            {"type": "Ostwick.ApplicationCore.PlayAudioByClickOnButtonOrToggle", "_audioAsset": {"asset": "Beep"}}]}]},
        {"name": "Pressed", "components": [{"type": "Zendra.Button"}, {"type": "Zendra.Toggle"}], "children": [{"components": [
            {"type": "Ostwick.ApplicationCore.PlayAudioByClickOnButtonOrToggle", "_audioAsset": {"asset": "Beep"}}]},
            {"name": "Own", "components": [{"type": "Zendra.Button"},
                {"type": "Ostwick.ApplicationCore.PlayAudioByClickOnButtonOrToggle", "_audioAsset": {"asset": "Beep"}}]}]},
        {"components": [{"type": "Ostwick.ApplicationCore.PlayAudioCalledByViewAnimatorEvents", "_playAfterTryCount": 2,
            "_items": [{"audioAsset": {"asset": "Beep"}, "runByStartAnimationName": "Show"}]}]}]})");
    Step(2);
    root->GetComponentInChildren<Button>()->onClick();
    // The first click component has no asset and fails. The second one on the same button must
    // still play, so one failing listener may not stop the next.
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("NullReference")));
    EXPECT_TRUE(Beeped());

    const auto toggle = root->GetComponentInChildren<Toggle>();
    // Alone, the toggle sounds when switched either way; in a group only switching it on sounds.
    for (const bool grouped : {false, true}) {
        toggle->SetGroup(grouped ? root->GetComponent<ToggleGroup>() : nullptr);
        toggle->SetIsOn(true);
        EXPECT_TRUE(Beeped());
        toggle->SetIsOn(false);
        EXPECT_EQ(Beeped(), !grouped);
    }
    // A button found first is all that it listens to.
    const auto pressed = root->GetTransform()->Find("Pressed");
    pressed->GetComponent<Toggle>()->SetIsOn(true);
    EXPECT_FALSE(Beeped());
    pressed->GetComponent<Button>()->onClick();
    EXPECT_TRUE(Beeped());
    // One of its own comes before its parent's.
    pressed->Find("Own")->GetComponent<Button>()->onClick();
    EXPECT_TRUE(Beeped());

    // With _playAfterTryCount at 2 the first Show is silent and the second sounds. Hide matches no
    // item and stays silent.
    for (const auto& [name, sounds] : {std::pair("Show", false), {"Hide", false}, {"Show", true}}) {
        root->GetComponent<ViewAnimator>()->PlayAnimation(name, 0, {}, {});
        EXPECT_EQ(Beeped(), sounds);
    }
}

TEST_F(AudioSystemTest, ContentBindsSoundsAndListsItsTags) {
    const auto popup = Spawn(R"({"name": "Popup", "components": [
        {"type": "Ostwick.ApplicationCore.PlayAudioCalledFromCode", "_audioAsset": {"asset": "Beep"}, "_playMode": "PlayRepeat"},
        {"type": "Ostwick.ApplicationCore.ViewAnimationEventDispatcher", "OnAnimationStart": {"calls": [{"method": "Run",
            "target": {"object": "Popup", "component": "Ostwick.ApplicationCore.PlayAudioCalledFromCode"}}]}}]})");
    EXPECT_TRUE(Hear().IsSilent());
    popup->GetComponent<ViewAnimationEventDispatcher>()->Play("Show", 0, 0);
    StepSeconds(0.6f);
    EXPECT_FALSE(Hear().IsSilent());

    AddContent("Tags", R"({"asset": {"type": "Ostwick.ApplicationCore.AudioTags", "_tags": ["Sfx", "Music"]}})");
    const auto tags = Content::LoadNow("Tags");
    EXPECT_EQ(tags->GetType().FindMember("tags")->Get(tags).As<std::vector<std::string>>(),
              std::vector<std::string>({"Sfx", "Music"}));
}

TEST_F(AudioSystemTest, OnlyAHardHitAlongTheNormalSounds) {
    Spawn(R"({"position": [0, -0.5, 0], "components": [{"type": "Zendra.BoxCollider", "size": [200, 1, 200]}]})");
    StepSeconds(0.3f);
    // Both balls move at 10 along the floor, so only the speed of the fall tells them apart: the
    // drop from 0.8 is too soft, the one from 2.5 is not. The second starts at x 5 to keep clear
    // of the first, which is still there.
    for (const auto& [position, sounds] : {std::pair("[0, 0.8, 0]", false), {"[5, 2.5, 0]", true}}) {
        Spawn(fmt::format(R"({{"position": {}, "components": [{{"type": "Zendra.Rigidbody"}},
            {{"type": "Zendra.SphereCollider"}}, {{"type": "Quarnel.Utils.HitSfx", "_audioListAsset": {{"asset": "Beep"}}}}]}})",
                          position))
            ->GetComponent<Rigidbody>()
            ->SetVelocity({0, 0, 10});
        EXPECT_EQ(!Hear(1).IsSilent(), sounds) << position;
    }
}

TEST_F(AudioSystemTest, AHitSoundsAgainOnlyOnceItsCoolDownHasPassed) {
    Spawn(R"({"position": [0, -0.5, 0], "components": [{"type": "Zendra.BoxCollider", "size": [200, 1, 200]}]})");
    const auto ball = Spawn(R"({"components": [{"type": "Zendra.Rigidbody"}, {"type": "Zendra.SphereCollider"},
        {"type": "Quarnel.Utils.HitSfx", "_audioListAsset": {"asset": "Beep"}}]})")
                          ->GetComponent<Rigidbody>();
    // Steps until the fixed clock has moved on by the given number of physics steps. The end is
    // set half a step early so that rounding cannot add or lose one: for 5 it lies 4.5 steps
    // ahead, which the fourth does not reach and the fifth passes.
    const auto stepPhysics = [this](int steps) {
        for (const double end = Time::FixedNow() + (steps - 0.5) * Time::FixedDeltaTime(); Time::FixedNow() < end;)
            Step();
    };
    // Every drop lands the same number of physics steps after it is made, so the landings lie as far apart as the
    // drops.
    const auto drop = [&] {
        ball->SetPosition({0, 0.8f, 0});
        ball->SetVelocity({0, -10, 0});
        stepPhysics(5);
        return Beeped();
    };
    stepPhysics(20);
    // Game time at a step is rounded differently at each point of the clock.
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // Each drop takes 5 physics steps, so with the pause of 5 the second drop comes 10 steps,
        // or 0.2 s, after this one, and the third 15 steps, or 0.3 s. The silent hit must not
        // restart the cool-down, as the third is only 0.1 s after it.
        EXPECT_TRUE(drop());
        stepPhysics(5);
        EXPECT_FALSE(drop()) << "0.2 s after";
        EXPECT_TRUE(drop()) << "0.3 s after";
        // Growing by one step each round, the pause shifts the rounds along the clock. Even the
        // shortest, 13 steps plus the 5 of the last drop, makes 0.36 s, enough for the next round
        // to sound.
        stepPhysics(13 + round);
    }
}

TEST_F(AudioSystemTest, GraphsMuteAndPlay) {
    const auto untagged = AddSound("Untagged", R"("_minDelayForNextPlay": 9)");
    Spawn(R"({"components": [{"type": "Ostwick.ApplicationCore.DevelopmentDeviceUniqueIdentifierComponent",
                              "_additionDeviceId": "-b"}]})");
    // Mute, play and log run in this order. The log pulls its text when reached, so the saved
    // value is read after the mute and gives False.
    RunGraph(R"({"start": {"type": "Zendra.Start", "next": {"trigger": "mute.enter"}},
        "mute": {"type": "Ostwick.ApplicationCore.AudioSystemSetEnableAudioByTag", "inputs": {"audioTag": "Sfx"},
                 "next": {"exit": "play.enter"}},
        "play": {"type": "Ostwick.ApplicationCore.AudioSystemPlayOneShot",
                 "inputs": {"audioAsset": {"asset": "Untagged"}}, "next": {"exit": "log.enter"}},
        "saved": {"type": "Ostwick.ApplicationCore.AudioSystemGetSavedAudioValueByTag", "inputs": {"audioTag": "Sfx"}},
        "device": {"type": "Ostwick.ApplicationCore.ApplicationCoreDeviceIdNode"},
        "text": {"type": "Zendra.Format", "settings": {"argumentCount": 2}, "inputs": {"format": "{0} {1}",
                 "argument_0": {"from": "saved.value"}, "argument_1": {"from": "device.deviceId"}}},
        "log": {"type": "Test.Log", "inputs": {"value": {"from": "text.result"}}}})");
    EXPECT_FALSE(Hear().IsSilent());
    EXPECT_THAT(TakeInfos(), ElementsAre("False " + Device::UniqueIdentifier() + "-b"));
    // Playing an asset without a tag is reported as a failure, yet it is heard all the same.
    EXPECT_THAT(TakeFailures(), ElementsAre("Воспроизведен audioAsset без тэга. AudioAsset = " + untagged->ToString()));
}

} // namespace
} // namespace Ostwick::ApplicationCore
