/*
 * Puts a throttle and a playing mark in front of the audio system. Play refuses calls that come
 * too soon, marks the asset and passes it to the AudioSystem; Stop clears the mark and passes it
 * on too. The system works back on the asset: it asks for the clip at each play, and its repeat
 * routine goes on only while the mark is set. The system is looked up once per boot and kept.
 */
#include "appcore/audio/audio_asset.h"

#include "appcore/audio/audio_system.h"
#include "appcore/components/array_utils.h"

namespace Ostwick::ApplicationCore {
namespace {

/// The tags that content authors choose from.
class AudioTags final : public Asset {
public:
    const std::vector<std::string>& Tags() const { return _tags; }

private:
    static const Registration registered;

    std::vector<std::string> _tags;
};

const Registration AudioTags::registered = Class<AudioTags>("Ostwick.ApplicationCore.AudioTags")
                                               .Field("_tags", &AudioTags::_tags)
                                               .Property("tags", &AudioTags::Tags);

const auto registeredModes =
    Enum<PlayMode>("Ostwick.ApplicationCore.PlayMode", {{"Play", PlayMode::Play},
                                                        {"PlayRepeat", PlayMode::PlayRepeat},
                                                        {"PlayOneShot", PlayMode::PlayOneShot},
                                                        {"PlayRepeatAtPoint", PlayMode::PlayRepeatAtPoint},
                                                        {"PlayAtPoint", PlayMode::PlayAtPoint}});

PerBoot<Ref<AudioSystem>> audioSystem;

// Drops the kept system before the splash screen, so that the first sound afterwards looks up the
// current one.
const StartupHook reset(StartupPhase::BeforeSplashScreen, &AudioAsset::StaticInitialize);

} // namespace

const Registration AudioAsset::registered = Class<AudioAsset>("Ostwick.ApplicationCore.AudioAsset")
                                                .Field("_audioTag", &AudioAsset::_audioTag)
                                                .State("_lastPlayTime", &AudioAsset::_lastPlayTime)
                                                .Field("_minDelayForNextPlay", &AudioAsset::_minDelayForNextPlay)
                                                .Field("_audioClip", &AudioAsset::_audioClip)
                                                .Field("_volume", &AudioAsset::_volume)
                                                .Field("_withoutBackIntoPool", &AudioAsset::_withoutBackIntoPool)
                                                .Field("Playing", &AudioAsset::Playing)
                                                .Property("AudioSystem", &AudioAsset::GetAudioSystem)
                                                .Property("audioTag", &AudioAsset::AudioTag)
                                                .Property("Volume", &AudioAsset::Volume)
                                                .Property("minDelayForNextPlay", &AudioAsset::MinDelayForNextPlay)
                                                .Property("withoutBackIntoPool", &AudioAsset::WithoutBackIntoPool)
                                                .Property("Clip", &AudioAsset::Clip)
                                                .Method("Play", &AudioAsset::Play)
                                                .Method("Stop", &AudioAsset::Stop);

const Registration AudioListAsset::registered = Class<AudioListAsset>("Ostwick.ApplicationCore.AudioListAsset")
                                                    .Field("_audioClipList", &AudioListAsset::_audioClipList)
                                                    .Property("Clips", &AudioListAsset::Clips);

Ref<AudioSystem> AudioAsset::GetAudioSystem() {
    // Instance gives null when the application is quitting and no system was made, which is why
    // Play and Stop test for quitting before they use the result.
    if (!*audioSystem)
        *audioSystem = AudioSystem::Instance();
    return *audioSystem;
}

void AudioAsset::StaticInitialize() {
    *audioSystem = nullptr;
}

Ref<AudioSourceInPool> AudioAsset::Play(PlayMode playMode, Vector3 point) {
    const auto now = static_cast<float>(Time::Now());
    // With a delay of 0.5 and a last play at 10.0, a call at 10.3 is refused (0.3 < 0.5) and one
    // at 10.5 goes through. A refused call leaves _lastPlayTime alone, so repeated early calls do
    // not push the next play further away.
    if (Application::IsQuitting() || (_minDelayForNextPlay > 0 && now - _lastPlayTime < _minDelayForNextPlay))
        return nullptr;
    _lastPlayTime = now;
    // Must be set before the system is called, because the routine that repeats the sound reads it
    // and ends when it is false.
    Playing = true;
    return GetAudioSystem()->Play(this, playMode, point);
}

void AudioAsset::Stop() {
    // The system's Stop can lead back here through AudioSourceInPool::IntoPool. That second round
    // ends at the item's pool flag, so the recursion is one level deep.
    Playing = false;
    if (!Application::IsQuitting())
        GetAudioSystem()->Stop(this);
}

Ref<AudioClip> AudioListAsset::Clip() {
    // Draws anew on every call, so a repeating sound can change its clip each time it starts over.
    // A caller that needs the same clip twice must keep the result.
    return ArrayUtils::RandomItem(_audioClipList);
}

} // namespace Ostwick::ApplicationCore
