/*
 * Makes test tones and measures what the mixer plays of them. A tone is built in memory as a
 * complete WAV file, which a test adds as content. Listening steps the engine while the audio
 * device captures, then splits the interleaved samples into two channels. Loudness and pitch are
 * computed from those channels, so tests can compare numbers instead of waveforms. Capture has to
 * be started before anything can be heard.
 */
#include "support/sound_test.h"

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"

#include <numeric>

namespace Zendra::Testing {

// Multiplies the channel with itself, so the samples 0.5 and -0.5 give an energy of 0.5, a mean of
// 0.25 and a loudness of 0.5. The start value 0.0 makes the sum a double.
float Sound::Loudness(const std::vector<float>& channel) {
    const double energy = std::inner_product(channel.begin(), channel.end(), channel.begin(), 0.0);
    return static_cast<float>(std::sqrt(energy / static_cast<double>(channel.size())));
}

// Counts the upward zero crossings and divides by the length in seconds. 44 rises in a tenth of a
// second give 440, so the result moves in steps of 10 at that length. Adding both channels lets a
// tone on one side count too; `right` must be as long as `left`.
float Sound::Frequency() const {
    float rises = 0;
    for (size_t index = 1; index < left.size(); ++index)
        rises += left[index - 1] + right[index - 1] < 0 && left[index] + right[index] >= 0 ? 1.0f : 0.0f;
    return rises * AudioDevice::CaptureRate / static_cast<float>(left.size());
}

std::string ToneFile(float hertz, float seconds, int channels) {
    constexpr int rate = 22'050;
    // Rounded, because 0.1f times the rate is not exactly 2205.
    const int count = Math::RoundToInt(seconds * rate);
    const int frameBytes = 2 * channels;
    std::string file;
    // Appends the tag and then each number with its low byte first, as WAV wants: 22050 (0x5622)
    // becomes 22 56. Negative samples come out in two's complement.
    const auto write = [&file](std::string_view tag, std::initializer_list<int> numbers, int bytesEach) {
        file += tag;
        for (const int number : numbers) {
            for (int byte = 0; byte < bytesEach; ++byte)
                file += static_cast<char>(number >> (8 * byte));
        }
    };
    // The size leaves out the first 8 bytes of the file: 36 of header remain, plus the samples. A
    // mono tone of 0.1 s has 4410 sample bytes, so 4446 stands here and the file has 4454.
    write("RIFF", {36 + count * frameBytes}, 4);
    write("WAVEfmt ", {16}, 4);
    // Format 1 is plain PCM; the next fields are the rate, the bytes per second, the bytes per
    // frame and the bits per sample.
    write("", {1, channels}, 2);
    write("", {rate, rate * frameBytes}, 4);
    write("", {frameBytes, 16}, 2);
    write("data", {count * frameBytes}, 4);
    for (int index = 0; index < count; ++index) {
        // Each channel gets the same sample, interleaved frame by frame.
        for (int channel = 0; channel < channels; ++channel)
            write("", {Math::RoundToInt(16'384 * std::sin(2.0 * Math::Pi * hertz * index / rate))}, 2);
    }
    return file;
}

void SoundTest::StartListening() {
    AudioDevice::StartCapture();
    _listener = CreatePersistent<AudioListener>("Listener")->GetGameObject();
}

Sound SoundTest::Hear(float seconds) {
    Step(2);
    // Throws away what was captured up to here, the two fading frames included.
    AudioDevice::TakeCapture();
    StepSeconds(seconds);
    Sound sound;
    // Samples alternate left and right. Equal lengths mean that a left one is next, so a b c d
    // becomes left a c and right b d.
    for (const float sample : AudioDevice::TakeCapture())
        (sound.left.size() == sound.right.size() ? sound.left : sound.right).push_back(sample);
    return sound;
}

} // namespace Zendra::Testing
