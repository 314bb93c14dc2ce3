#pragma once

/// The engine's clocks, in seconds. They move only between frames and physics steps.
namespace Zendra::Time {

/// Scaled game time; inside a physics step, the physics clock.
double Now();
/// Scaled length of this frame; inside a physics step, the step.
float DeltaTime();
/// Time since the boot, neither scaled nor limited.
double UnscaledNow();
float UnscaledDeltaTime();
/// Time since the boot that goes on while the application is paused, when every other clock stands still.
double RealNow();
/// The physics clock.
double FixedNow();
/// The physics clock without the time scale: each step counts the real seconds it stands for at the scale it ran at.
double FixedUnscaledNow();
bool InFixedStep();
/// 0 before the first frame.
int FrameCount();

// These three may change inside a step. A setter clamps, and raises a RangeError for NaN.
float TimeScale();
void SetTimeScale(float scale);
float FixedDeltaTime();
void SetFixedDeltaTime(float seconds);
/// The most real time that one frame counts, however long it took.
float MaximumDeltaTime();
void SetMaximumDeltaTime(float seconds);

/// How far game time is past the physics clock, in steps from 0 to 1.
float FixedStepFraction();

// For the frame loop.
void BeginFrame(float realSeconds);
/// A frame of a paused application: only `RealNow` moves.
void BeginPausedFrame(float realSeconds);
/// Begins the next physics step if one is due; otherwise ends this frame's stepping.
bool NextFixedStep();

} // namespace Zendra::Time
