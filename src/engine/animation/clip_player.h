#pragma once

#include "engine/animation/clip_playback.h"

namespace Zendra {

/// One clip of a `ClipPlayer`, and how far it has played.
class ClipState final : public Object {
public:
    explicit ClipState(Ref<AnimationClip> clip);

    const std::string& Name() const { return _clip->Name(); }
    const Ref<AnimationClip>& Clip() const { return _clip; }
    /// In seconds.
    float Time() const { return static_cast<float>(_playback->NormalizedTime()) * _clip->Length(); }
    void SetTime(float seconds);

private:
    friend class ClipPlayer;

    Ref<AnimationClip> _clip;
    Ref<ClipPlayback> _playback;
};

/// The simple animation player: one clip at a time, by its name. A clip that does not loop stops at its end.
class ClipPlayer final : public AnimationDriver {
public:
    /// In the order of the clips.
    const std::vector<Ref<ClipState>>& States() const { return _states; }
    /// Absent when it holds no clip of that name.
    Ref<ClipState> GetState(std::string_view name) const;

    /// Stops any other clip and plays on from the state's time. An unknown name is a KeyNotFoundError.
    void Play(std::string_view name);
    /// Stops and rewinds that clip; the pose stays.
    void Stop(std::string_view name);
    /// Plays the clip that it plays on enabling, or else its first, if it has any.
    void PlayDefault();
    /// Stops, and no longer plays on enabling.
    void Hold();
    bool IsPlaying() const { return _playing.IsAssigned(); }
    /// Applies the pose of the playing clip now, without events.
    void Sample();

private:
    static const Registration registered;

    std::vector<Ref<AnimationClip>> Clips() const;
    void SetClips(const std::vector<Ref<AnimationClip>>& clips);

    void OnEnable() override;
    void OnDisable() override { StopPlaying(); }
    void Animate(float seconds) override;
    void StopPlaying();

    std::vector<Ref<ClipState>> _states;
    Ref<ClipState> _playing;
    /// The clip to play whenever it is enabled.
    std::string _playOnEnable;
    bool _isHeld = false;
};

} // namespace Zendra
