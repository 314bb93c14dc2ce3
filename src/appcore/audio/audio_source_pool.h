#pragma once

#include "appcore/audio/audio_asset.h"
#include "engine/audio/audio_source.h"

namespace Ostwick::ApplicationCore {

/// One source of the pool, and what was last played on it.
class AudioSourceInPool final : public Object {
public:
    explicit AudioSourceInPool(Ref<AudioSource> source) : _audioSource(std::move(source)) {}

    Ref<AudioAsset> audioAsset;
    /// A repeat sound that no caller has stopped: it comes back when its tag is unmuted.
    bool autoPlayOnEnable = false;
    std::string audioTag;
    PlayMode playMode = PlayMode::Play;
    Callback<> OnIntoPool;
    Callback<> OnOutPool;

    const Ref<AudioSource>& GetAudioSource() const { return _audioSource; }
    bool IsReleased() const { return _inPool; }

    /// Frees it and stops its asset.
    void IntoPool();
    void OutPool();

private:
    friend class AudioSourcePool;
    friend class AudioSystem;

    static const Registration registered;

    Ref<AudioSource> _audioSource;
    bool _inPool = false;
    bool _belongsToAsset = false;
    Routine _endWatch;
};

/// Makes the audio system's sources, each on a child object, and keeps them for ever.
class AudioSourcePool final : public Scriptlet {
public:
    using Items = std::vector<Ref<AudioSourceInPool>>;

    /// In the order of freeing.
    const Items& ItemsInPool() const { return _itemsInPool; }
    const Items& ItemsOutPool() const { return _itemsOutPool; }

    /// Takes the first free item that is no asset's own, or makes one of that name.
    Ref<AudioSourceInPool> Get(std::string_view name);
    /// The asset's own item, free or not.
    Ref<AudioSourceInPool> Get(const Ref<AudioAsset>& asset);

private:
    static const Registration registered;

    Items _itemsInPool;
    Items _itemsOutPool;
    std::unordered_map<Ref<AudioAsset>, Ref<AudioSourceInPool>> _dict;
};

} // namespace Ostwick::ApplicationCore
