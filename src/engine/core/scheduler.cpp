/*
 * Keeps the callbacks of waiting code until the frame phase that resumes them. Each wait type
 * stores its callback in one of three lists, and the frame hooks empty these after physics, at the
 * end of the frame and in the continuation phase. Actions posted from other threads go through a
 * separate list under a mutex, which the continuation phase runs after the frame waits.
 */
#include "engine/core/scheduler.h"

#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

#include <mutex>
#include <thread>

namespace Zendra {
namespace {

using Actions = std::vector<Callback<>>;

/// Waits that end in a later frame, in the order they began.
struct FrameWaits {
    struct Wait {
        Callback<> resume;
        int frame;
        // The clock that dueTime is measured on. Keeping it per wait lets scaled and unscaled
        // waits share one list and so one order.
        double (*clock)();
        double dueTime;
    };

    std::vector<Wait> waiting;
    /// Kept between frames for its capacity.
    std::vector<Wait> taken;
};

PerBoot<FrameWaits> frameWaits;
PerBoot<Actions> stepWaits;
PerBoot<Actions> endOfFrameWaits;

// Atomic because any thread may read it in IsCurrent while ResetMainThread writes it.
std::atomic<std::thread::id> mainThread = std::this_thread::get_id();
std::mutex postedMutex;
Actions posted;

void WaitForClock(Callback<> resume, double (*clock)(), double seconds) {
    frameWaits->waiting.push_back({std::move(resume), Time::FrameCount(), clock, clock() + seconds});
}

void RunAll(const Actions& actions) {
    for (const Callback<>& action : actions)
        Log::Guard(nullptr, action);
}

Actions TakePosted() {
    const std::scoped_lock lock(postedMutex);
    // The list is moved out under the lock and run without it, so an action can call Post without
    // a deadlock. What it posts runs at the next turn.
    return std::exchange(posted, {});
}

void ResumeFrameWaits() {
    auto& [waiting, taken] = *frameWaits;
    // After the swap, a callback that waits again adds to the other vector, not to the one being
    // walked.
    taken.swap(waiting);
    for (FrameWaits::Wait& wait : taken) {
        // The frame test holds back even a wait of zero seconds: one begun in frame 10 is due in
        // frame 11 at the earliest.
        if (wait.frame == Time::FrameCount() || wait.clock() < wait.dueTime)
            waiting.push_back(std::move(wait));
    }
    for (const FrameWaits::Wait& wait : taken)
        Log::Guard(nullptr, wait.resume);
    taken.clear();
}

// The exchange empties the list before anything runs, so a callback that waits again is resumed
// after the next step, not in this pass.
const FrameHook afterStep(FramePhase::AfterPhysics, [] { RunAll(std::exchange(*stepWaits, {})); });
const FrameHook atEndOfFrame(FramePhase::EndOfFrame, [] { RunAll(std::exchange(*endOfFrameWaits, {})); });
const FrameHook afterUpdate(FramePhase::Continuations, [] {
    ResumeFrameWaits();
    RunAll(TakePosted());
});

} // namespace

bool MainThread::IsCurrent() {
    return std::this_thread::get_id() == mainThread;
}

void MainThread::Post(Callback<> action) {
    const std::scoped_lock lock(postedMutex);
    posted.push_back(std::move(action));
}

void ResetMainThread() {
    mainThread = std::this_thread::get_id();
    TakePosted();
}

void NextFrame::OnCompleted(Callback<> resume) const {
    // Zero seconds makes the due time the present, so the frame test in ResumeFrameWaits is what
    // delays it.
    WaitForClock(std::move(resume), &Time::UnscaledNow, 0);
}

void WaitForFixedUpdate::OnCompleted(Callback<> resume) const {
    stepWaits->push_back(std::move(resume));
}

void WaitForEndOfFrame::OnCompleted(Callback<> resume) const {
    endOfFrameWaits->push_back(std::move(resume));
}

void WaitForSeconds::OnCompleted(Callback<> resume) const {
    WaitForClock(std::move(resume), &Time::Now, _seconds);
}

void WaitForRealSeconds::OnCompleted(Callback<> resume) const {
    WaitForClock(std::move(resume), &Time::UnscaledNow, _seconds);
}

} // namespace Zendra
