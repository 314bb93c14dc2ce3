/*
 * Plays audio assets and mutes them by tag. Play and the repeat modes use a pooled source bound to
 * the asset, one-shots share a single source, and a single play at a point is left to the engine.
 * The mute state is kept in Settings under the tag: new plays read it, and SetEnableAudioByTag
 * applies a change to the existing pool items. Repeating is done by a coroutine per item, which
 * waits for the end and plays again.
 */
#include "appcore/audio/audio_system.h"

#include "engine/settings/settings.h"

namespace Ostwick::ApplicationCore {
namespace {

// These numbers are what is stored in Settings, so changing them would change the meaning of saved
// values.
enum SavedAudioValue { Audible = 0, Muted = 1 };

PerBoot<Ref<AudioSystem>> _instance;

const StartupHook reset(StartupPhase::BeforeSplashScreen, &AudioSystem::StaticInitialization);

void Mute(AudioSourceInPool& item) {
    if (!item.IsReleased())
        item.GetAudioSource()->SetEnabled(false);
    // Only a caller's stop is final.
    const bool comesBack = item.autoPlayOnEnable;
    item.audioAsset->Stop();
    item.autoPlayOnEnable = comesBack;
}

void Unmute(AudioSourceInPool& item) {
    const Ref<AudioSource>& source = item.GetAudioSource();
    // A disabled source shows that the tag silenced it. Without that test, unmuting a tag that was
    // already audible would restart its running repeat sounds.
    const bool comesBack = item.autoPlayOnEnable && !source->Enabled();
    if (comesBack)
        item.OutPool();
    // A source still in the pool stays disabled; its next play sets it according to the tag.
    if (!item.IsReleased())
        source->SetEnabled(true);
    if (comesBack)
        item.audioAsset->Play(item.playMode, source->GetTransform()->Position());
}

} // namespace

const Registration AudioSystem::registered =
    Class<AudioSystem>("Ostwick.ApplicationCore.AudioSystem")
        .State("_audioSourcePool", &AudioSystem::_audioSourcePool)
        .State("_audioSourceInPool", &AudioSystem::_audioSourceInPool)
        .Property("instance", &AudioSystem::Instance)
        .Property("AudioSource", &AudioSystem::GetAudioSource)
        .Method("AddAudioSource", &AudioSystem::AddAudioSource)
        .Method("Play", &AudioSystem::Play)
        .Method("PlayOneShot", &AudioSystem::PlayOneShot)
        .Method("Stop", &AudioSystem::Stop)
        .Method("SetEnableAudioByTag", &AudioSystem::SetEnableAudioByTag)
        .Method("SetSavedAudioValueByTag", &AudioSystem::SetSavedAudioValueByTag)
        .Method("GetSavedAudioValueByTag", &AudioSystem::GetSavedAudioValueByTag);

Ref<AudioSystem> AudioSystem::Instance() {
    // Made on first use, but not while quitting; the result is then null if there was none yet.
    if (!*_instance && !Application::IsQuitting())
        *_instance = CreatePersistent<AudioSystem>("AudioSystem");
    return *_instance;
}

void AudioSystem::StaticInitialization() {
    if (const Ref<AudioSystem> earlier = std::exchange(*_instance, nullptr))
        Destroy(earlier->GetGameObject());
}

void AudioSystem::AddAudioSource(const Ref<AudioSource>& source, std::string_view audioTag) {
    source->SetEnabled(Instance()->GetSavedAudioValueByTag(audioTag));
}

void AudioSystem::Awake() {
    // The pool must exist first, since the shared source is drawn from it. That item is not
    // returned to the pool here, so no asset is given it.
    _audioSourcePool = GetGameObject()->AddComponent<AudioSourcePool>();
    _audioSourceInPool = _audioSourcePool->Get("default");
}

Ref<AudioSourceInPool> AudioSystem::Play(const Ref<AudioAsset>& asset, PlayMode playMode, Vector3 point) {
    switch (playMode) {
    case PlayMode::Play:
    case PlayMode::PlayRepeat:
    case PlayMode::PlayRepeatAtPoint: return PlayOnOwnSource(asset, playMode, point);
    case PlayMode::PlayOneShot: PlayOneShot(asset); break;
    // No item is kept for this sound, so muting the tag later does not reach it.
    case PlayMode::PlayAtPoint:
        if (MayPlayOnce(*asset))
            AudioSource::PlayAtPoint(asset->Clip(), point, asset->Volume());
        break;
    }
    return nullptr;
}

void AudioSystem::PlayOneShot(const Ref<AudioAsset>& asset) {
    if (MayPlayOnce(*asset))
        GetAudioSource()->PlayOneShot(asset->Clip(), asset->Volume());
}

bool AudioSystem::MayPlayOnce(const AudioAsset& asset) const {
    // A missing tag is only logged: the empty tag counts as audible, so the sound still plays.
    if (asset.AudioTag().empty())
        Log::Error("Воспроизведен audioAsset без тэга. AudioAsset = " + asset.ToString());
    return GetSavedAudioValueByTag(asset.AudioTag());
}

Ref<AudioSourceInPool> AudioSystem::PlayOnOwnSource(const Ref<AudioAsset>& asset, PlayMode playMode, Vector3 point) {
    const Ref<AudioSourceInPool> item = _audioSourcePool->Get(asset);
    item->OutPool();
    item->audioAsset = asset;
    // SetEnableAudioByTag compares this copy, so it has to be renewed with each play.
    item->audioTag = asset->AudioTag();
    item->playMode = playMode;
    item->autoPlayOnEnable = playMode != PlayMode::Play;

    const Ref<AudioSource>& source = item->GetAudioSource();
    const bool isAtPoint = playMode == PlayMode::PlayRepeatAtPoint;
    source->SetClip(asset->Clip());
    source->volume = asset->Volume();
    // Both values are set in either case, because the same source may have served a play at a
    // point before.
    source->spatialBlend = isAtPoint ? 1 : AudioSource::DefaultSpatialBlend;
    source->dopplerLevel = isAtPoint ? 0 : AudioSource::DefaultDopplerLevel;
    if (isAtPoint)
        source->GetTransform()->SetPosition(point);
    // Under a muted tag this disables the source. A repeat sound still keeps its flag and its
    // routine, so Unmute can find it and start it.
    AddAudioSource(source, item->audioTag);
    source->Play();

    // Ends the watch of the previous play; otherwise two routines would wait on one source and
    // both start it again.
    StopCoroutine(item->_endWatch);
    if (item->autoPlayOnEnable)
        item->_endWatch = StartCoroutine(RepeatAtEnd(item, point));
    return item;
}

Routine AudioSystem::RepeatAtEnd(Ref<AudioSourceInPool> item, Vector3 point) {
    const Ref<AudioAsset> asset = item->audioAsset;
    const Ref<AudioSource> source = item->GetAudioSource();
    // A source that its tag has disabled counts as playing.
    while (asset->Playing && (source->IsPlaying() || !source->Enabled()))
        co_await NextFrame();
    co_await NextFrame();
    // Calls the system directly because the asset's throttle would refuse quick repeats: a 0.2
    // second clip with a minimum delay of 1 second must still loop. Playing is read once more, as
    // it may have been cleared during the extra frame.
    if (asset->Playing)
        PlayOnOwnSource(asset, item->playMode, point);
}

void AudioSystem::Stop(const Ref<AudioAsset>& asset) {
    const Ref<AudioSourceInPool> item = _audioSourcePool->Get(asset);
    // Marks the stop as final, so that a later unmute does not bring the sound back.
    item->autoPlayOnEnable = false;
    StopCoroutine(item->_endWatch);
    item->GetAudioSource()->Stop();
    if (!asset->WithoutBackIntoPool())
        item->IntoPool();
}

void AudioSystem::SetEnableAudioByTag(std::string audioTag, bool enabled) {
    // Must come before the loop: Unmute starts sounds through AddAudioSource, which reads the
    // saved value and would disable them again if it were still the old one.
    SetSavedAudioValueByTag(audioTag, enabled);
    // A copy, because Mute and Unmute move items between the two lists during the loop. The free
    // items are needed too, since muted repeat sounds usually wait there.
    AudioSourcePool::Items items = _audioSourcePool->ItemsOutPool();
    std::ranges::copy(_audioSourcePool->ItemsInPool(), std::back_inserter(items));
    for (const Ref<AudioSourceInPool>& item : items) {
        // The shared source has no asset, and so belongs to no tag.
        if (item->audioAsset && item->audioTag == audioTag)
            enabled ? Unmute(*item) : Mute(*item);
    }
}

void AudioSystem::SetSavedAudioValueByTag(std::string_view audioTag, bool enabled) {
    Settings::SetInt(audioTag, enabled ? Audible : Muted);
}

bool AudioSystem::GetSavedAudioValueByTag(std::string_view audioTag) const {
    // Anything but 1 is audible, so a tag that was never saved gives the default 0 and returns
    // true.
    return audioTag.empty() || Settings::GetInt(audioTag, Audible) != Muted;
}

} // namespace Ostwick::ApplicationCore
