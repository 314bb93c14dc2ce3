/*
 * Judges audio playback by the samples that come out of the mixer. Tests spawn a source for a
 * generated tone, let time pass with Hear, and measure the loudness and frequency of what was
 * captured; others count frames to see when playback ends. The fixture supplies the listener,
 * whose placement decides what reaches the left and right channels.
 */
#include "engine/audio/audio_source.h"
#include "support/sound_test.h"

namespace Zendra {
namespace {

using Testing::Sound;

class AudioTest : public Testing::SoundTest {
protected:
    AudioTest() { AddTone("Tone", 440, 1); }

    // The fields are raw JSON spliced into the component. Passing some replaces the default, so a
    // caller that still wants looping has to repeat it.
    Ref<AudioSource> SpawnSource(std::string_view fields = R"("loop": true)") {
        return Spawn(fmt::format(
                         R"({{"components": [{{"type": "Zendra.AudioSource", "clip": {{"asset": "Tone"}}, {}}}]}})",
                         fields))
            ->GetComponent<AudioSource>();
    }
};

TEST_F(AudioTest, PitchAndVolumeShowInTheMixedSamples) {
    const auto source = SpawnSource();
    // Longer than the one-second tone, so the loop's seam is part of what is measured.
    const Sound plain = Hear(1.2f);
    EXPECT_GT(plain.Loudness(), 0.1f);
    EXPECT_NEAR(plain.Frequency(), 440, 3);

    source->volume = 0.25f;
    source->pitch = 1.5f;
    const Sound changed = Hear(0.5f);
    EXPECT_NEAR(changed.Loudness() / plain.Loudness(), 0.25f, 0.01f);
    EXPECT_NEAR(changed.Frequency(), 660, 5);

    // A value that is not a number must yield silence rather than spread into the mix.
    source->volume = source->pitch = std::nanf("");
    EXPECT_TRUE(Hear().IsSilent());
}

TEST_F(AudioTest, ASourceIsHeardFromItsPlace) {
    const auto source = SpawnSource(R"("loop": true, "spatialBlend": 1)");
    source->GetTransform()->SetPosition({5, 0, 0});
    const Sound near = Hear();
    EXPECT_GT(Sound::Loudness(near.right), 3 * Sound::Loudness(near.left));

    // Four times the distance gives a quarter of the loudness, and turning the listener round
    // moves the sound from the right ear to the left. The frequency must stay at 440 although the
    // source moved 15 units at once.
    source->GetTransform()->SetPosition({20, 0, 0});
    _listener->GetTransform()->Rotate({0, 180, 0});
    const Sound far = Hear(0.5f);
    EXPECT_NEAR(Sound::Loudness(far.left) / Sound::Loudness(near.right), 0.25f, 0.02f);
    EXPECT_NEAR(far.Frequency(), 440, 5) << "a jump is no motion";

    _listener->SetActive(false);
    EXPECT_TRUE(Hear().IsSilent());
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioTest, SeekingMovesTheSoundAndTheClock) {
    const auto source = SpawnSource(R"("loop": false)");
    Step(5);
    source->SetTime(0.8f);
    EXPECT_FALSE(Hear().IsSilent());
    EXPECT_NEAR(source->Time(), 0.92f, 0.02f);
    // Discards what was captured so far, so the next take ends after second 1, where the clip is
    // over and the last sample must be still.
    AudioDevice::TakeCapture();
    StepSeconds(0.1f);
    EXPECT_NEAR(AudioDevice::TakeCapture().back(), 0, 1e-4f);
    Step();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, SourcesKeepUnscaledTimeWithoutADevice) {
    Reboot();
    Time::SetTimeScale(0);
    // At pitch 2 the one-second clip lasts 30 frames, even with time scaled to 0. The sound from
    // PlayAtPoint runs at normal pitch for 60, so both sources exist after 32 frames, and after 63
    // only the spawned one remains.
    const auto source = SpawnSource(R"("pitch": 2)");
    AudioSource::PlayAtPoint(source->Clip(), {1, 2, 3});
    Step(29);
    EXPECT_TRUE(source->IsPlaying());
    Step(3);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(SceneManager::FindComponents<AudioSource>().size(), 2);
    Step(31);
    EXPECT_EQ(SceneManager::FindComponents<AudioSource>().size(), 1);
}

TEST_F(AudioTest, OneShotsAddUpAndEndWithTheirSource) {
    const auto source = SpawnSource(R"("playOnAwake": false)");
    source->PlayOneShot(source->Clip(), 0.25f);
    const float one = Hear().Loudness();
    source->Stop();
    source->PlayOneShot(source->Clip(), 0.25f);
    source->PlayOneShot(source->Clip(), 0.5f);
    // Equal tones started together add up: (0.25 + 0.5) / 0.25 = 3. If Stop had not ended the
    // first one-shot, it would count as well.
    EXPECT_NEAR(Hear().Loudness() / one, 3, 0.1f);
    Destroy(source);
    Step();
    EXPECT_TRUE(Hear().IsSilent());
}

TEST_F(AudioTest, WaveFilesLoadOrAreRefused) {
    const std::string stereo = Testing::ToneFile(440, 0.5f, 2);
    AddContent("Stereo", stereo, ".wav");
    EXPECT_FLOAT_EQ(Content::LoadNow("Stereo").As<AudioClip>()->Length(), 0.5f);
    // Refused are an empty file, one with the right opening but no wave data, and a valid file cut
    // off inside its header.
    for (const std::string& bytes : {std::string(), std::string("RIFF but no wave"), stereo.substr(0, 30)}) {
        AddContent("Broken", bytes, ".wav");
        EXPECT_THROW(Content::LoadNow("Broken"), ContentError);
    }
}

} // namespace
} // namespace Zendra
