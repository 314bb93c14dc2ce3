#pragma once

#include "appcore/audio/audio_asset.h"
#include "engine/audio/audio_source.h"

namespace Ostwick::ApplicationCore {

/// Gives the source on its object an asset's clip, volume and mute, once.
class AddAudioSourceAndSetAudioClipFromAudioAsset final : public Scriptlet {
public:
    const Ref<AudioAsset>& GetAudioAsset() const { return _audioAsset; }

private:
    static const Registration registered;

    void Awake() override;

    Ref<AudioAsset> _audioAsset;
    Ref<AudioSource> _audioSource;
};

} // namespace Ostwick::ApplicationCore
