#pragma once

#include "engine/audio/audio_clip.h"

#include <memory>

namespace Zendra {

/// How a channel sounds at this moment.
struct ChannelMix {
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    /// In the listener's space; zero for a sound that has no place.
    Vector3 direction;
};

/// One clip sounding on the device, from its first `Set` until it is let go.
class AudioChannel : public Object {
public:
    virtual void Set(const ChannelMix& mix) = 0;
    /// Falls silent until the next `Set`.
    virtual void Pause() = 0;
};

/// The sound output. It only follows the sources, which keep their own time.
class AudioDevice final : public Object {
public:
    static constexpr int CaptureRate = 48'000;

    /// Opened on first use. Absent when headless or when the machine has no sound device.
    static const Ref<AudioDevice>& Current();
    /// For the rest of a headless boot, mixes each frame's sound into memory.
    static void StartCapture();
    /// What was mixed since the last call: left and right in turn, at `CaptureRate`.
    static std::vector<float> TakeCapture();

    /// Absent when the device has no channel left.
    Ref<AudioChannel> Open(AudioClip& clip, float startSeconds);
    /// For the frame loop.
    void Capture(float seconds);

    ~AudioDevice() override;

private:
    struct Native;
    class Buffer;
    class Channel;
    template <class U, class... Args>
    friend Ref<U> New(Args&&...);

    explicit AudioDevice(bool captures);
    void MakeCurrent() const;

    std::unique_ptr<Native> _native;
    bool _captures;
    std::vector<float> _captured;
    /// The fraction of a sample that the frames so far have left over.
    double _samplesDue = 0;
};

} // namespace Zendra
