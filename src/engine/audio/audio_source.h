#pragma once

#include "engine/audio/audio_device.h"
#include "engine/scene/component.h"

namespace Zendra {

/// Plays sounds at its object, on the unscaled clock. It keeps time with or without a sound device. What is started is
/// first heard at the frame's end. Disabling stops it, and a disabled source starts nothing.
class AudioSource final : public Component {
public:
    static constexpr float DefaultSpatialBlend = 0;
    static constexpr float DefaultDopplerLevel = 1;

    /// From 0 to 1.
    float volume = 1;
    /// The playback speed.
    float pitch = 1;
    bool loop = false;
    /// Plays whenever it is enabled.
    bool playOnAwake = true;
    /// From 0, the same wherever the listener is, to 1, heard from its place.
    float spatialBlend = DefaultSpatialBlend;
    float dopplerLevel = DefaultDopplerLevel;
    /// Between these the loudness falls in inverse proportion to the distance.
    float minDistance = 1;
    float maxDistance = 500;

    /// Plays a clip once at a point of the active scene, on an object of its own that goes when the clip ends.
    static void PlayAtPoint(const Ref<AudioClip>& clip, Vector3 point, float volume = 1);

    const Ref<AudioClip>& Clip() const { return _voice.clip; }
    /// Another clip stops the one that is playing.
    void SetClip(Ref<AudioClip> clip);

    /// From the start, or from the time that was set while it was stopped. Nothing happens without a clip.
    void Play();
    /// Plays a clip over whatever else is sounding.
    void PlayOneShot(const Ref<AudioClip>& clip, float volumeScale = 1);
    /// Stops the one-shots too.
    void Stop();
    /// Its own clip is playing; one-shots do not count.
    bool IsPlaying() const;

    /// Seconds into the clip.
    float Time() const;
    void SetTime(float seconds);

    /// For the frame loop.
    static void MixAll();

private:
    static const Registration registered;

    struct Voice {
        Ref<AudioClip> clip;
        float volumeScale = 1;
        bool isPlaying = false;
        double seconds = 0;
        /// The speed since the last mix; 0 until it has been heard from where it now is.
        float speed = 0;
        Ref<AudioChannel> channel;

        void Seek(double to);
        void Stop();
        void Mix(ChannelMix mix, float elapsed);
    };

    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void OnApplicationPause(bool paused) override;
    void ReleaseReferences() override { _voice = {}; }

    void Enlist();
    void Mix(const Ref<Transform>& listener, float elapsed);
    ChannelMix HeardFrom(const Transform& listener, float elapsed);

    Voice _voice;
    std::vector<Voice> _oneShots;
    std::optional<float> _lastDistance;
    float _recedingSpeed = 0;
    bool _isListed = false;
    bool _isTemporary = false;
};

} // namespace Zendra
