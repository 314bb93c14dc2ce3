/*
 * On Awake, fills the AudioSource of the same object from an asset, and lets the saved mute state
 * of the asset's tag decide whether that source is enabled.
 */
#include "appcore/audio/add_audio_source_and_set_audio_clip_from_audio_asset.h"

#include "appcore/audio/audio_system.h"

namespace Ostwick::ApplicationCore {

using SourceSetUp = AddAudioSourceAndSetAudioClipFromAudioAsset;

const Registration SourceSetUp::registered =
    Class<SourceSetUp>("Ostwick.ApplicationCore.AddAudioSourceAndSetAudioClipFromAudioAsset")
        .Field("_audioAsset", &SourceSetUp::_audioAsset)
        .State("_audioSource", &SourceSetUp::_audioSource)
        .Property("audioAsset", &SourceSetUp::GetAudioAsset);

void SourceSetUp::Awake() {
    _audioSource = GetComponent<AudioSource>();
    // Clip is asked once, so an AudioListAsset gives this source one drawn clip for good.
    _audioSource->SetClip(_audioAsset->Clip());
    _audioSource->volume = _audioAsset->Volume();
    AudioSystem::AddAudioSource(_audioSource, _audioAsset->AudioTag());
    // The clip arrives only now, so a source meant to play on awake is started here, after its tag
    // has been applied.
    if (_audioSource->playOnAwake)
        _audioSource->Play();
}

} // namespace Ostwick::ApplicationCore
