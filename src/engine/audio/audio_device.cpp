/*
 * Plays clips through OpenAL, or renders the mix into memory when capturing. Current opens the
 * shared device at first use, Open gives a clip its buffer there and a source to play it, and the
 * channel's Set applies the mix and starts the sound. OpenAL calls act on the current context, so
 * it is switched before them. A channel holds its buffer and a buffer its device, which keeps each
 * alive long enough.
 */
#include "engine/audio/audio_device.h"

#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "engine/scene/application.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace Zendra {
namespace {

// An empty optional means that no device was tried yet; a null reference inside it means silence.
PerBoot<std::optional<Ref<AudioDevice>>> current;

} // namespace

struct AudioDevice::Native {
    // Declared before the context, so that it is closed after the context is destroyed.
    std::unique_ptr<ALCdevice, decltype(&alcCloseDevice)> device{nullptr, &alcCloseDevice};
    std::unique_ptr<ALCcontext, decltype(&alcDestroyContext)> context{nullptr, &alcDestroyContext};
};

class AudioDevice::Buffer final : public Object {
public:
    // The owner's context must already be current, as Open sees to.
    Buffer(Ref<AudioDevice> owner, const AudioClip& clip) : device(std::move(owner)) {
        alGenBuffers(1, &name);
        alBufferData(name, clip._channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, clip._samples.data(),
                     static_cast<ALsizei>(clip._samples.size() * sizeof(int16_t)), clip._rate);
    }
    ~Buffer() override {
        device->MakeCurrent();
        alDeleteBuffers(1, &name);
    }

    const Ref<AudioDevice> device;
    ALuint name = 0;
};

class AudioDevice::Channel final : public AudioChannel {
public:
    Channel(ALuint source, Ref<Buffer> buffer, float startSeconds) : _source(source), _buffer(std::move(buffer)) {
        alSourcei(_source, AL_BUFFER, static_cast<ALint>(_buffer->name));
        alSourcei(_source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(_source, AL_SEC_OFFSET, startSeconds);
    }
    ~Channel() override {
        _buffer->device->MakeCurrent();
        // The source goes before the reference to the buffer does, since OpenAL does not delete a
        // buffer that a source still uses.
        alDeleteSources(1, &_source);
    }

    void Set(const ChannelMix& mix) override {
        _buffer->device->MakeCurrent();
        alSourcef(_source, AL_GAIN, mix.gain);
        alSourcef(_source, AL_PITCH, mix.pitch);
        alSourcei(_source, AL_LOOPING, mix.loop);
        alSourcei(_source, AL_SOURCE_SPATIALIZE_SOFT, mix.direction != Vector3::Zero);
        // The device's axes are right-handed.
        alSource3f(_source, AL_POSITION, mix.direction.x, mix.direction.y, -mix.direction.z);
        // Starts on the first Set and resumes on the first after a Pause. A sound that ran out is
        // not restarted, as the flag stays true.
        if (!std::exchange(_isSounding, true))
            alSourcePlay(_source);
    }

    void Pause() override {
        _buffer->device->MakeCurrent();
        alSourcePause(_source);
        _isSounding = false;
    }

private:
    ALuint _source;
    Ref<Buffer> _buffer;
    bool _isSounding = false;
};

AudioDevice::AudioDevice(bool captures) : _native(std::make_unique<Native>()), _captures(captures) {
    constexpr ALCint captureFormat[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, CaptureRate, 0};
    _native->device.reset(captures ? alcLoopbackOpenDeviceSOFT(nullptr) : alcOpenDevice(nullptr));
    if (_native->device)
        _native->context.reset(alcCreateContext(_native->device.get(), captures ? captureFormat : nullptr));
    // Covers both failures, since without a device no context is made.
    if (!_native->context)
        throw IoError("No sound device could be opened.");
    MakeCurrent();
    // OpenAL applies no falloff of its own; loudness comes from the gain in the mix.
    alDistanceModel(AL_NONE);
}

AudioDevice::~AudioDevice() {
    // Runs before _native is destroyed, so the context is no longer current by then.
    alcMakeContextCurrent(nullptr);
}

const Ref<AudioDevice>& AudioDevice::Current() {
    std::optional<Ref<AudioDevice>>& device = *current;
    if (!device) {
        // Filled before the attempt, so a failure or a headless run leaves null, and later calls
        // neither try nor warn again.
        device.emplace();
        try {
            if (!Application::Options().headless)
                device = New<AudioDevice>(false);
        } catch (const IoError&) {
            Log::Warning(ErrorMessage() + " The game runs silent.");
        }
    }
    return *device;
}

void AudioDevice::StartCapture() {
    *current = New<AudioDevice>(true);
}

std::vector<float> AudioDevice::TakeCapture() {
    return std::exchange(Current()->_captured, {});
}

Ref<AudioChannel> AudioDevice::Open(AudioClip& clip, float startSeconds) {
    Ref<Buffer> buffer = clip._deviceBuffer.As<Buffer>();
    MakeCurrent();
    // A buffer belongs to one device, so a clip last played on another is uploaded anew.
    if (!buffer || buffer->device != this) {
        buffer = New<Buffer>(this, clip);
        clip._deviceBuffer = buffer;
        // Dropping the clip's former buffer may have made another device's context current, or
        // none.
        MakeCurrent();
    }
    ALuint source = 0;
    alGenSources(1, &source);
    return source ? New<Channel>(source, buffer, startSeconds) : nullptr;
}

void AudioDevice::Capture(float seconds) {
    if (!_captures)
        return;
    _samplesDue += static_cast<double>(seconds) * CaptureRate;
    const int count = Math::FloorToInt(_samplesDue);
    // The fraction carries over: with 800.5 frames due each time, the first call renders 800 and
    // the second 801.
    _samplesDue -= count;
    const size_t filled = _captured.size();
    // Each frame is two floats, left and right.
    _captured.resize(filled + 2 * static_cast<size_t>(count));
    if (count > 0)
        alcRenderSamplesSOFT(_native->device.get(), &_captured[filled], count);
}

void AudioDevice::MakeCurrent() const {
    if (alcGetCurrentContext() != _native->context.get())
        alcMakeContextCurrent(_native->context.get());
}

} // namespace Zendra
