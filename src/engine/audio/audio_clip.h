#pragma once

#include "engine/scene/engine_object.h"

namespace Zendra {

/// A sound, decoded whole; the content of a ".wav" file.
class AudioClip final : public Asset {
public:
    /// `samples` are interleaved; there are one or two channels.
    AudioClip(std::vector<int16_t> samples, int channels, int samplesPerSecond);

    /// In seconds.
    float Length() const { return static_cast<float>(_samples.size()) / static_cast<float>(_channels * _rate); }

private:
    friend class AudioDevice;

    std::vector<int16_t> _samples;
    int _channels;
    int _rate;
    /// The device's copy, made at the first play.
    Ref<Object> _deviceBuffer;
};

} // namespace Zendra
