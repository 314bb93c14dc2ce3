/*
 * Runs tasks and hosted routines and checks in which order they resume, finish, fail or are
 * dropped. Much of the evidence is the log: coroutine bodies write infos, Step and StepSeconds
 * move the frames on, and TakeInfos or TakeFailures compares the entries and empties the list for
 * the next check. LogsOnExit ties an entry to the end of a coroutine's locals, so a body destroyed
 * while it is suspended leaves a trace just like one that ran to its end.
 */
#include "support/engine_test.h"

#include <thread>

namespace Zendra {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using TaskTest = Testing::EngineTest;
using RoutineTest = Testing::EngineTest;

struct LogsOnExit {
    std::string text;
    ~LogsOnExit() { Log::Info(text); }
};

Task<int> Doubled(Task<int> task) {
    co_return 2 * co_await task;
}

Task<> LogNextFrame(std::string text) {
    // Built in place, so its destructor runs once: after the wait if the body finishes, or when
    // the suspended body is destroyed.
    const LogsOnExit local{std::move(text)};
    co_await NextFrame();
}

class Worker final : public Scriptlet {
public:
    Task<std::string> NameLater() {
        co_await WaitForSeconds(0.1);
        // The wait has passed by now, so the host may be gone: a plain field can still be read,
        // while Name() below throws.
        Log::Info(note);
        co_return Name();
    }

    // Logs the frame number after each kind of wait, so the expected list shows both the order of
    // the waits and the frame each one ends in.
    Routine Tour() {
        const auto mark = [](std::string_view text) { Log::Info(Format("{0}@{1}", text, Time::FrameCount())); };
        mark("start");
        co_await NextFrame();
        mark("frame");
        co_await WaitForEndOfFrame();
        mark("end");
        co_await WaitForFixedUpdate();
        mark(Time::InFixedStep() ? "step" : "no step");
        co_await Sleep(0.5);
        mark("woke");
    }

    Routine Sleep(double seconds) {
        const LogsOnExit local{"sleep over"};
        co_await WaitForSeconds(seconds);
    }

    // Logs only if the other routine ends normally. A failure or a stop while waiting leaves
    // "after" out of the log, which several tests rely on.
    Routine After(Routine other) {
        co_await other;
        Log::Info("after");
    }

    Routine DestroySelf() {
        const LogsOnExit local{"local gone"};
        co_await NextFrame();
        DestroyImmediate(GetGameObject());
        // The routine has just destroyed its own host, yet this code runs on until its next wait,
        // where the routine is dropped and "local gone" is logged.
        Log::Info(note);
        co_await NextFrame();
        Log::Info("never");
    }

    Routine Fail() {
        co_await NextFrame();
        throw RangeError("bad routine");
    }

    std::string note = "plain fields stay";
};

TEST_F(TaskTest, EndsOnceForAllWaiters) {
    const TaskSource<int> source;
    const Task<int> first = Doubled(source.GetTask());
    const Task<int> second = Doubled(first);
    EXPECT_FALSE(second.IsCompleted());
    // The 2 becomes 4 in the first task and 8 in the second. The second SetResult returns false
    // and changes nothing, so a later waiter on the first task also gets 8.
    EXPECT_TRUE(source.SetResult(2));
    EXPECT_FALSE(source.SetResult(5));
    EXPECT_EQ(second.GetResult(), 8);
    EXPECT_EQ(Doubled(first).GetResult(), 8);
    EXPECT_THROW(Doubled({}).GetResult(), NullReferenceError);
}

TEST_F(TaskTest, WhenAllKeepsEveryErrorAndCancellationIsNoFault) {
    const TaskSource<int> a, b, c;
    // The tasks settle in the order c, b, a, the reverse of the list. The combined task stays open
    // until a has settled, then throws the error of a, the first in the list rather than the first
    // in time. Both errors are logged in list order, and the cancelled b adds no entry.
    const Task<> all = WhenAll(std::vector<Task<>>{a.GetTask(), b.GetTask(), c.GetTask()});
    all.LogFaults();
    const Task<int> cancelled = Doubled(b.GetTask());
    cancelled.LogFaults();
    c.SetError(std::make_exception_ptr(RangeError("c")));
    b.Cancel();
    EXPECT_FALSE(all.IsCompleted());
    a.SetError(std::make_exception_ptr(FormatError("a")));
    EXPECT_THROW(all.GetResult(), FormatError);
    EXPECT_TRUE(cancelled.IsCancelled());
    EXPECT_THAT(TakeFailures(), ElementsAre("FormatError: a", "RangeError: c"));
}

TEST_F(TaskTest, DroppedTasksResumeInOrderOrGoAtShutdown) {
    LogNextFrame("a");
    LogNextFrame("b");
    EXPECT_THAT(TakeInfos(), IsEmpty());
    Step();
    // Still waiting when Reboot comes, so its entry is written by the destructor of the local and
    // not by a resumed body.
    LogNextFrame("abandoned");
    EXPECT_THAT(TakeInfos(), ElementsAre("a", "b"));
    Reboot();
    EXPECT_THAT(TakeInfos(), ElementsAre("abandoned"));
}

TEST_F(TaskTest, OutlivesItsComponent) {
    const Task<std::string> task = GameObject::Create("Host")->AddComponent<Worker>()->NameLater();
    Destroy(SceneManager::FindObject("Host"));
    EXPECT_THROW(Finish(task), MissingReferenceError);
    EXPECT_THAT(TakeInfos(), ElementsAre("plain fields stay"));
}

TEST_F(TaskTest, OtherThreadsPostToTheMainOne) {
    int ranOnMain = 0;
    {
        // Each jthread joins in its destructor, so closing this block guarantees that all four
        // posts are queued before Step runs them. The counter needs no lock, as the posted actions
        // change it on the main thread.
        std::vector<std::jthread> threads;
        threads.reserve(4);
        for (int index = 0; index < 4; ++index) {
            threads.emplace_back([&] {
                Log::Info(MainThread::IsCurrent() ? "main" : "other");
                MainThread::Post([&] { ranOnMain += MainThread::IsCurrent(); });
            });
        }
    }
    Step();
    EXPECT_EQ(ranOnMain, 4);
    EXPECT_THAT(TakeInfos(), testing::Each("other"));
}

TEST_F(RoutineTest, WaitsForEachKindOfThing) {
    const auto worker = GameObject::Create()->AddComponent<Worker>();
    worker->StartCoroutine(worker->After(worker->StartCoroutine(worker->Tour())));
    // Disabling the component leaves its routines running; deactivating the whole object, as the
    // next test does, ends them.
    worker->SetEnabled(false);
    StepSeconds(1);
    // Half a second is 30 frames here, so a sleep begun in frame 2 ends in frame 32. "sleep over"
    // precedes "woke" because the locals of the inner routine are destroyed before the waiting one
    // goes on.
    EXPECT_THAT(TakeInfos(), ElementsAre("start@0", "frame@1", "end@1", "step@2", "sleep over", "woke@32", "after"));
}

TEST_F(RoutineTest, DiesWithItsHostAndStopsByName) {
    const auto worker = GameObject::Create()->AddComponent<Worker>();
    // The inner routine is awaited without being started by itself, so stopping the outer one by
    // name destroys both, and "after" is not logged.
    worker->StartCoroutine(worker->After(worker->Sleep(1)), "nested");
    worker->StopCoroutine("nested");
    EXPECT_THAT(TakeInfos(), ElementsAre("sleep over"));

    worker->StartCoroutine(worker->After(worker->StartCoroutine(worker->Sleep(1))));
    worker->GetGameObject()->SetActive(false);
    // An inactive object refuses new routines with an empty result and one logged failure; Tour
    // does not even reach its "start".
    EXPECT_FALSE(worker->StartCoroutine(worker->Tour()));
    StepSeconds(2);
    EXPECT_THAT(TakeInfos(), ElementsAre("sleep over"));
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("inactive")));
}

TEST_F(RoutineTest, MayDestroyItsHostOrFail) {
    auto worker = GameObject::Create()->AddComponent<Worker>();
    worker->StartCoroutine(worker->After(worker->Fail()));
    worker->StartCoroutine(worker->DestroySelf());
    // Lets go of the test's own reference, so the routines have to cope with the destroyed host
    // without its help.
    worker = nullptr;
    Step(3);
    EXPECT_THAT(TakeInfos(), ElementsAre("plain fields stay", "local gone"));
    EXPECT_THAT(TakeFailures(), ElementsAre("RangeError: bad routine"));
}

} // namespace
} // namespace Zendra
