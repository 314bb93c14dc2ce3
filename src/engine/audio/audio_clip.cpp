/*
 * Decodes a WAV file through SDL into 16-bit samples of one or two channels, kept whole in memory.
 * The loader registered for the extension converts the data and hands it to the constructor, which
 * checks channels and rate. What SDL rejects becomes a FormatError, a rate out of range a
 * RangeError.
 */
#include "engine/audio/audio_clip.h"

#include "engine/content/library.h"

#include <SDL.h>

#include <cstring>
#include <memory>

#include <fmt/format.h>

namespace Zendra {
namespace {

constexpr int maxSamplesPerSecond = 384'000;

[[noreturn]] void ThrowUnreadable() {
    // SDL keeps only its latest error, so this must directly follow the call that failed.
    throw FormatError(fmt::format("The sound cannot be read: {}", SDL_GetError()));
}

Ref<Asset> LoadWave(std::string bytes) {
    SDL_AudioSpec format{};
    Uint8* decoded = nullptr;
    Uint32 size = 0;
    SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), Math::ToInt32(static_cast<double>(bytes.size())));
    // SDL_TRUE makes SDL close the stream, on failure too.
    if (!file || !SDL_LoadWAV_RW(file, SDL_TRUE, &format, &decoded, &size))
        ThrowUnreadable();
    const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owner(decoded, &SDL_FreeWAV);
    if (size == 0)
        throw FormatError("The sound has no samples.");

    // Mono stays mono and six channels become two; the rate is kept.
    const Uint8 channels = std::min<Uint8>(format.channels, 2);
    SDL_AudioCVT conversion{};
    if (SDL_BuildAudioCVT(&conversion, format.format, format.channels, format.freq, AUDIO_S16SYS, channels,
                          format.freq) < 0)
        ThrowUnreadable();
    // The conversion works in place and needs room for its widest stage.
    std::vector<int16_t> samples(size_t{size} * static_cast<size_t>(conversion.len_mult) / sizeof(int16_t) + 1);
    std::memcpy(samples.data(), decoded, size);
    conversion.buf = reinterpret_cast<Uint8*>(samples.data());
    conversion.len = Math::ToInt32(size);
    if (SDL_ConvertAudio(&conversion) < 0)
        ThrowUnreadable();
    // len_cvt counts bytes: 1000 samples of 8 bits end as 2000 bytes, so 1000 elements remain.
    samples.resize(static_cast<size_t>(conversion.len_cvt) / sizeof(int16_t));
    samples.shrink_to_fit();
    return New<AudioClip>(std::move(samples), channels, format.freq);
}

const FileFormat waveFiles(".wav", &LoadWave);

const auto registered = Class<AudioClip>("Zendra.AudioClip").Property("length", &AudioClip::Length);

} // namespace

AudioClip::AudioClip(std::vector<int16_t> samples, int channels, int samplesPerSecond)
    : _samples(std::move(samples)), _channels(channels), _rate(samplesPerSecond) {
    // Length divides by channels times rate, so neither may be 0.
    if (channels < 1 || channels > 2 || samplesPerSecond < 1 || samplesPerSecond > maxSamplesPerSecond)
        throw RangeError(fmt::format("A sound cannot have {} channels at {} Hz.", channels, samplesPerSecond));
}

} // namespace Zendra
