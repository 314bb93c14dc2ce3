#pragma once

#include "support/engine_test.h"

namespace Zendra::Testing {

/// A stretch of the mixed output.
struct Sound {
    std::vector<float> left;
    std::vector<float> right;

    /// Root mean squares.
    static float Loudness(const std::vector<float>& channel);
    float Loudness() const { return (Loudness(left) + Loudness(right)) / 2; }
    bool IsSilent() const { return Loudness() < 1e-4f; }
    /// Of a single tone, in hertz.
    float Frequency() const;
};

/// The bytes of a ".wav" file: a sine tone at half of full scale.
std::string ToneFile(float hertz, float seconds, int channels = 1);

/// An `EngineTest` that hears the mixed samples, through a listener at the origin.
class SoundTest : public EngineTest {
protected:
    SoundTest() { StartListening(); }

    /// To be called again after `Reboot`.
    void StartListening();
    void AddTone(const std::string& key, float hertz, float seconds) {
        AddContent(key, ToneFile(hertz, seconds), ".wav");
    }
    /// Lets two frames pass, in which the mixer fades to its new levels, and then records.
    Sound Hear(float seconds = 0.1f);

    Ref<GameObject> _listener;
};

} // namespace Zendra::Testing
