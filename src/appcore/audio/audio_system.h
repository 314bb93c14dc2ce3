#pragma once

#include "appcore/audio/audio_source_pool.h"

namespace Ostwick::ApplicationCore {

/// Plays the audio assets, and mutes them by tag. A tag's setting is stored under the tag itself; 1 means muted.
class AudioSystem final : public Scriptlet {
public:
    /// Made on first use; it survives scene loads.
    static Ref<AudioSystem> Instance();
    static void StaticInitialization();
    /// Enables or disables a source by what its tag's setting is now.
    static void AddAudioSource(const Ref<AudioSource>& source, std::string_view audioTag);

    /// The source that the one-shots share.
    Ref<AudioSource> GetAudioSource() const { return _audioSourceInPool->GetAudioSource(); }

    /// Gives the asset's item for the modes that use one.
    Ref<AudioSourceInPool> Play(const Ref<AudioAsset>& asset, PlayMode playMode, Vector3 point);
    void PlayOneShot(const Ref<AudioAsset>& asset);
    void Stop(const Ref<AudioAsset>& asset);

    /// Stores the setting, and stops the tag's sounds or brings back the repeat sounds that muting silenced.
    void SetEnableAudioByTag(std::string audioTag, bool enabled);
    void SetSavedAudioValueByTag(std::string_view audioTag, bool enabled);
    /// An empty tag is always enabled.
    bool GetSavedAudioValueByTag(std::string_view audioTag) const;

private:
    static const Registration registered;

    void Awake() override;

    Ref<AudioSourceInPool> PlayOnOwnSource(const Ref<AudioAsset>& asset, PlayMode playMode, Vector3 point);
    Routine RepeatAtEnd(Ref<AudioSourceInPool> item, Vector3 point);
    /// For the modes that nothing can mute once they have begun.
    bool MayPlayOnce(const AudioAsset& asset) const;

    Ref<AudioSourcePool> _audioSourcePool;
    Ref<AudioSourceInPool> _audioSourceInPool;
};

} // namespace Ostwick::ApplicationCore
