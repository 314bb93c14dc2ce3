#pragma once

#include "engine/core/callback.h"

namespace Zendra {

/// The main thread's context: the thread that booted the engine.
namespace MainThread {

bool IsCurrent();
/// From any thread: runs `action` on the main thread at its next turn, in posting order. Shutdown drops it.
void Post(Callback<> action);

} // namespace MainThread

/// What the waits below share. Tasks and routines `co_await` them; other code gives them a callback.
struct FrameWait {
    bool IsCompleted() const { return false; }
    void GetResult() const {}
};

/// Resumes in the next frame, after the frame calls, in the order of waiting.
struct NextFrame : FrameWait {
    void OnCompleted(Callback<> resume) const;
};

/// Resumes after the next physics step and its contact calls.
struct WaitForFixedUpdate : FrameWait {
    void OnCompleted(Callback<> resume) const;
};

/// Resumes after drawing, before the frame's destruction.
struct WaitForEndOfFrame : FrameWait {
    void OnCompleted(Callback<> resume) const;
};

/// Resumes in the first later frame by which that much scaled game time has passed.
class WaitForSeconds : public FrameWait {
public:
    explicit WaitForSeconds(double seconds) : _seconds(seconds) {}
    void OnCompleted(Callback<> resume) const;

private:
    double _seconds;
};

/// As `WaitForSeconds`, on the unscaled clock.
class WaitForRealSeconds : public FrameWait {
public:
    explicit WaitForRealSeconds(double seconds) : _seconds(seconds) {}
    void OnCompleted(Callback<> resume) const;

private:
    double _seconds;
};

/// For the engine's boot and shutdown: takes the calling thread as the main one and drops whatever was posted.
void ResetMainThread();

} // namespace Zendra
