#pragma once

#include "engine/audio/audio_clip.h"
#include "foundation/prelude.h"

namespace Ostwick::ApplicationCore {

class AudioSourceInPool;
class AudioSystem;

enum class PlayMode { Play, PlayRepeat, PlayOneShot, PlayRepeatAtPoint, PlayAtPoint };

/// A sound of the game: a clip, its volume and the tag that mutes it.
class AudioAsset : public Asset {
public:
    /// Set by every accepted play and cleared by `Stop`; the repeat modes go on only while it is set.
    bool Playing = false;

    static Ref<AudioSystem> GetAudioSystem();
    static void StaticInitialize();

    const std::string& AudioTag() const { return _audioTag; }
    float Volume() const { return _volume; }
    /// In seconds of game time; 0 or less lets every play through.
    float MinDelayForNextPlay() const { return _minDelayForNextPlay; }
    /// When stopped, its source stays out of the pool.
    bool WithoutBackIntoPool() const { return _withoutBackIntoPool; }

    /// The clip to play now.
    virtual Ref<AudioClip> Clip() { return _audioClip; }
    /// Absent when it comes too soon after the last play, and for the modes that need no source of their own.
    virtual Ref<AudioSourceInPool> Play(PlayMode playMode, Vector3 point);
    void Stop();

private:
    static const Registration registered;

    std::string _audioTag;
    float _lastPlayTime = 0;
    float _minDelayForNextPlay = 0;
    Ref<AudioClip> _audioClip;
    float _volume = 1;
    bool _withoutBackIntoPool = false;
};

/// A sound that draws one of its clips for each play.
class AudioListAsset : public AudioAsset {
public:
    const std::vector<Ref<AudioClip>>& Clips() const { return _audioClipList; }
    Ref<AudioClip> Clip() override;

private:
    static const Registration registered;

    std::vector<Ref<AudioClip>> _audioClipList;
};

} // namespace Ostwick::ApplicationCore
