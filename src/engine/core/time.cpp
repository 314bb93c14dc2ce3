/*
 * Keeps the engine's clocks and decides when physics steps are due. A frame begins with
 * BeginFrame, which moves game time; then NextFixedStep is called until it answers false, and each
 * true answer moves the physics clock by one step. In between, a nonzero `runningStep` makes Now
 * and DeltaTime answer for physics, so a loop left early would keep them there. The clocks are
 * doubles, because a float near 100000 seconds resolves only about 0.008.
 */
#include "engine/core/time.h"

#include "engine/core/hooks.h"
#include "engine/core/reflection.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace Zendra::Time {
namespace {

constexpr float maxTimeScale = 100;
// Must stay above 0: a step of 0 would keep NextFixedStep due forever, and FixedStepFraction
// divides by it.
constexpr float minStepSeconds = 0.0001f;
constexpr float maxStepSeconds = 10;

struct Clocks {
    double now = 0;
    double unscaledNow = 0;
    double realNow = 0;
    double fixedNow = 0;
    double fixedUnscaledNow = 0;
    float delta = 0;
    float unscaledDelta = 0;
    /// The length that the running step began with; 0 between steps.
    float runningStep = 0;
    float scale = 1;
    float fixedDelta = 0.02f;
    float maximumDelta = 1.0f / 3;
    int frameCount = 0;
};

PerBoot<Clocks> clocks;

float Checked(float value, float min, float max, std::string_view what) {
    // NaN needs its own test because std::clamp would let it through; the infinities are clamped
    // like other values.
    if (std::isnan(value))
        throw RangeError(fmt::format("The {} must be a number.", what));
    return std::clamp(value, min, max);
}

const auto registered = StaticClass("Zendra.Time")
                            .Property("time", &Now)
                            .Property("deltaTime", &DeltaTime)
                            .Property("unscaledTime", &UnscaledNow)
                            .Property("unscaledDeltaTime", &UnscaledDeltaTime)
                            .Property("fixedTime", &FixedNow)
                            .Property("fixedUnscaledTime", &FixedUnscaledNow)
                            .Property("frameCount", &FrameCount)
                            .Property("timeScale", &TimeScale, &SetTimeScale)
                            .Property("fixedDeltaTime", &FixedDeltaTime, &SetFixedDeltaTime)
                            .Property("maximumDeltaTime", &MaximumDeltaTime, &SetMaximumDeltaTime);

} // namespace

double Now() {
    return InFixedStep() ? clocks->fixedNow : clocks->now;
}

float DeltaTime() {
    return InFixedStep() ? clocks->runningStep : clocks->delta;
}

double UnscaledNow() {
    return clocks->unscaledNow;
}

float UnscaledDeltaTime() {
    return clocks->unscaledDelta;
}

double RealNow() {
    return clocks->realNow;
}

double FixedNow() {
    return clocks->fixedNow;
}

double FixedUnscaledNow() {
    return clocks->fixedUnscaledNow;
}

bool InFixedStep() {
    return clocks->runningStep > 0;
}

int FrameCount() {
    return clocks->frameCount;
}

float TimeScale() {
    return clocks->scale;
}

void SetTimeScale(float scale) {
    clocks->scale = Checked(scale, 0, maxTimeScale, "time scale");
}

float FixedDeltaTime() {
    return clocks->fixedDelta;
}

void SetFixedDeltaTime(float seconds) {
    clocks->fixedDelta = Checked(seconds, minStepSeconds, maxStepSeconds, "physics step");
}

float MaximumDeltaTime() {
    return clocks->maximumDelta;
}

void SetMaximumDeltaTime(float seconds) {
    clocks->maximumDelta = Checked(seconds, minStepSeconds, maxStepSeconds, "maximum frame step");
}

float FixedStepFraction() {
    return std::clamp(static_cast<float>((clocks->now - clocks->fixedNow) / clocks->fixedDelta), 0.0f, 1.0f);
}

void BeginFrame(float realSeconds) {
    Clocks& time = *clocks;
    ++time.frameCount;
    time.unscaledDelta = std::isfinite(realSeconds) ? std::max(realSeconds, 0.0f) : 0;
    time.unscaledNow += time.unscaledDelta;
    time.realNow += time.unscaledDelta;
    // The limit is at least one physics step, and the scale applies after it. With the initial
    // settings a frame of 2 seconds moves `now` by a third of a second, but `unscaledNow` by 2.
    time.delta = std::min(time.unscaledDelta, std::max(time.maximumDelta, time.fixedDelta)) * time.scale;
    time.now += time.delta;
}

void BeginPausedFrame(float realSeconds) {
    clocks->realNow += std::isfinite(realSeconds) ? std::max(realSeconds, 0.0f) : 0;
}

bool NextFixedStep() {
    Clocks& time = *clocks;
    // With steps of 0.02 and `now` 0.05 ahead, two steps are due and 0.01 remains, so
    // FixedStepFraction gives 0.5. The test of the scale also guards the division below.
    const bool due = time.scale > 0 && time.fixedNow + time.fixedDelta <= time.now;
    // Stored apart from `fixedDelta`, so a change made inside the step does not alter DeltaTime
    // until the next one.
    time.runningStep = due ? time.fixedDelta : 0;
    time.fixedNow += time.runningStep;
    if (due)
        time.fixedUnscaledNow += time.runningStep / time.scale;
    return due;
}

} // namespace Zendra::Time
