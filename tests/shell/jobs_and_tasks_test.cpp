/*
 * Drives the app loop, the task helpers and the message center through stepped frames and checks
 * in which order, on which thread and how often callbacks run. The loop tests register queries,
 * updaters or delayed actions, call Step, and then read a string or counter that the callbacks
 * wrote, so the number of steps is part of what is expected. The task tests await work that ends a
 * frame later, on another thread or by failure. Errors thrown by callbacks are collected, and
 * TakeFailures hands over what came since it was last called.
 */
#include "shell/app/message_center.h"
#include "shell/jobs/async_app_loop.h"
#include "shell/tasks/awaiter.h"
#include "shell/tasks/no_await.h"
#include "support/allocations.h"
#include "support/engine_test.h"

#include <thread>

namespace Quarnel {
namespace {

using namespace Utils;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class JobLoopTest : public Testing::EngineTest {
protected:
    // Counts a tick before it runs onTick, so the tick counts even if the callback throws. An
    // empty onTick is fine: some jobs serve just for their count.
    struct Job final : Object, IUpdater {
        UpdateMode updateMode() const override { return mode; }
        void InvokeUpdate() override {
            ++ticks;
            onTick();
        }

        UpdateMode mode = UpdateMode::Update;
        int ticks = 0;
        Callback<> onTick;
    };

    // update returns true to stay in the loop and false to end, after which finish runs. The query
    // is returned so that a test can remove it by index or ask whether it is done.
    static Ref<AsyncQuery> Add(Delegate<bool()> update, Callback<> finish = nullptr) {
        const auto query = AsyncQuery::CreateQuery(std::move(update), std::move(finish));
        AsyncAppLoop::AddQuery(query);
        return query;
    }

    std::string order;
};

TEST_F(JobLoopTest, RunsQueriesThenUpdatersThenActionsOfEachStepKind) {
    AsyncAppLoop::delayLateUpdate += [&] { order += "late "; };
    AsyncAppLoop::delayUpdate += [&] {
        order += "action ";
        // Added while the delayed actions are running, so it waits for the next frame.
        AsyncAppLoop::delayUpdate += [&] { order += "next "; };
    };
    Step();
    EXPECT_EQ(order, "");

    const auto job = New<Job>();
    job->onTick = [&] { order += "job "; };
    AsyncAppLoop::AddUpdater(job);
    // Adding the same job twice must not tick it twice. Of the two frames below, the first gives
    // "query job action late " and the second "job next ".
    AsyncAppLoop::AddUpdater(job);
    Add([] { return false; }, [&] { order += "query "; });
    Step(2);
    EXPECT_EQ(order, "query job action late job next ");
    EXPECT_EQ(SceneManager::FindComponents<AsyncAppLoop>().size(), 1);

    // The change of mode takes effect without a new AddUpdater. About 50 ticks in one second means
    // a physics step of 0.02 s; the tolerance of 1 allows for how frames and physics steps line
    // up.
    job->mode = UpdateMode::FixedUpdate;
    job->ticks = 0;
    StepSeconds(1);
    EXPECT_NEAR(job->ticks, 50, 1);
}

TEST_F(JobLoopTest, EachStepKindMeasuresItsOwnStep) {
    Time::SetFixedDeltaTime(0.005f);
    const std::pair<UpdateMode, float> cases[] = {
        {UpdateMode::Update, FrameSeconds}, {UpdateMode::LateUpdate, FrameSeconds}, {UpdateMode::FixedUpdate, 0.005f}};
    for (const auto& [mode, expected] : cases) {
        const auto job = New<Job>();
        job->mode = mode;
        std::vector<float> measured;
        job->onTick = [&, mode] { measured.push_back(UpdateModeUtils::GetDeltaTime(mode)); };
        AsyncAppLoop::AddUpdater(job);
        Step(3);
        AsyncAppLoop::RemoveUpdater(job);
        // A job that never ticked would otherwise pass, as the loop below would have nothing to
        // compare.
        ASSERT_FALSE(measured.empty());
        for (const float seconds : measured)
            EXPECT_FLOAT_EQ(seconds, expected) << static_cast<int>(mode);
        EXPECT_FLOAT_EQ(UpdateModeUtils::GetDeltaTime(mode), expected) << static_cast<int>(mode);
    }
}

TEST_F(JobLoopTest, ASkippedStepResumesOnItsOwnStepKind) {
    // A frame then takes no more game time than one physics step, so each holds exactly one.
    Time::SetFixedDeltaTime(0.005f);
    Time::SetMaximumDeltaTime(0.005f);
    for (const auto& [mode, name] : {std::pair(UpdateMode::Update, "update "),
                                     {UpdateMode::LateUpdate, "late "},
                                     {UpdateMode::FixedUpdate, "fixed "}}) {
        const auto job = New<Job>();
        job->mode = mode;
        job->onTick = [&, name] { order += name; };
        AsyncAppLoop::AddUpdater(job);
    }
    Step();
    // A frame runs fixed, update, late, and a skipped step continues after the updaters of its own
    // kind. SkipFrame(LateUpdate) thus gives "fixed update late resumed ".
    const std::pair<UpdateMode, const char*> cases[] = {{UpdateMode::Update, "fixed update resumed late "},
                                                        {UpdateMode::LateUpdate, "fixed update late resumed "},
                                                        {UpdateMode::FixedUpdate, "fixed resumed update late "}};
    for (const auto& [mode, expected] : cases) {
        order.clear();
        UpdateModeUtils::SkipFrame(mode).OnCompleted([&] { order += "resumed "; });
        Step();
        EXPECT_EQ(order, expected) << static_cast<int>(mode);
    }
}

TEST_F(JobLoopTest, AFinishingQueryMayRemoveOthersOrItself) {
    int polls = 0;
    const auto first = Add([] { return true; });
    // Indexes count from 0 in the order of adding. Query 1 finishes in the first tick and removes
    // query 0, yet query 2 must not be passed over in that tick, or polls would be 2 after three
    // steps. Query 3 then removes itself while its own finish callback runs.
    Add([] { return false; }, [&] { AsyncAppLoop::RemoveQuery(first->index()); });
    Add([&] { return ++polls > 0; });
    Add([] { return false; }, [] { EXPECT_TRUE(AsyncAppLoop::RemoveQuery(3)); });
    Step(3);
    EXPECT_EQ(polls, 3);
    EXPECT_FALSE(AsyncAppLoop::RemoveQuery(1));
    EXPECT_TRUE(AsyncAppLoop::RemoveQuery(2));
}

TEST_F(JobLoopTest, GraphsMakeNumberedQueriesOfAStepKindAndResetTheLoop) {
    const Type& query = *Type::Find("Quarnel.Utils.AsyncQuery");
    const Type& loop = *Type::Find("Quarnel.Utils.AsyncAppLoop");
    // Overloads are told apart by the number of arguments: CreateQuery takes two or, with a step
    // kind in the middle, three.
    const auto call = [](const Type& type, std::string_view name, std::vector<Value> arguments) {
        return type.FindMethod(name, arguments.size())->Invoke({}, arguments);
    };
    int polls = 0;
    const auto poll = Value::Of(Delegate<bool()>([&] { return ++polls < 100; }));
    const auto finish = Value::Of(Callback<>());
    const Value everyFrame = call(query, "CreateQuery", {poll, finish});
    const Value fixed = call(query, "CreateQuery", {poll, UpdateMode::FixedUpdate, finish});
    const auto read = [&](const Value& made, std::string_view member) { return query.FindMember(member)->Get(made); };
    EXPECT_EQ(read(fixed, "index").As<int>(), read(everyFrame, "index").As<int>() + 1);
    EXPECT_EQ(read(everyFrame, "updateMode").As<UpdateMode>(), UpdateMode::Update);
    EXPECT_EQ(read(fixed, "updateMode").As<UpdateMode>(), UpdateMode::FixedUpdate);

    // Two physics steps now fit in a frame, so one Step polls the fixed query twice. The other
    // query shares the counter but is not added to the loop.
    Time::SetFixedDeltaTime(FrameSeconds / 2);
    call(loop, "AddQuery", {fixed});
    Step();
    EXPECT_EQ(polls, 2) << "polled on each of the frame's two physics steps";
    call(loop, "Initialize", {});
    Step();
    EXPECT_EQ(polls, 2) << "forgotten";
}

TEST_F(JobLoopTest, AFailureEndsOnlyThatTickAndARemovedUpdaterIsNotTicked) {
    const auto remover = New<Job>();
    const auto removed = New<Job>();
    // remover was added first, so it takes the other job out before that job's turn in the same
    // tick.
    remover->onTick = [&] { AsyncAppLoop::RemoveUpdater(removed); };
    AsyncAppLoop::AddUpdater(remover);
    AsyncAppLoop::AddUpdater(removed);
    // Queries run before updaters, so this throw in the first tick costs the jobs that tick: over
    // three steps remover gets 3 - 1 = 2.
    Add([] { return false; }, [] { throw Error("finish"); });
    Step(3);
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("finish")));
    EXPECT_EQ(remover->ticks, 2);
    EXPECT_EQ(removed->ticks, 0);

    // An absent query is refused where it is added, so later ticks go on.
    EXPECT_THROW(AsyncAppLoop::AddQuery(nullptr), NullReferenceError);
    Step(2);
    EXPECT_THAT(TakeFailures(), IsEmpty());
    EXPECT_EQ(remover->ticks, 4);
}

#if __has_feature(address_sanitizer)
TEST_F(JobLoopTest, ATickAllocatesNothing) {
    const auto job = New<Job>();
    AsyncAppLoop::AddUpdater(job);
    Add([] { return true; });
    Step(2);
    Ref<AsyncQuery> ending;
    // A count above zero here shows that the counter does see allocations, which gives the zero
    // below its meaning.
    ASSERT_GT(Testing::CountAllocations([&] { ending = Add([] { return false; }); }), 0);
    AsyncAppLoop::delayUpdate += [] {};
    EXPECT_EQ(Testing::CountAllocations([] { ComponentCalls::Run(ComponentCalls::Update); }), 0);
    EXPECT_TRUE(ending->done());
    EXPECT_EQ(job->ticks, 3);
}
#endif

using TaskHelperTest = Testing::EngineTest;

// The Ref is taken by value, so the coroutine frame keeps its own copy while suspended. An error
// in the awaited object comes out of co_await and ends the returned task.
template <class Awaited>
Task<int> ResultOnMainThread(Ref<Awaited> awaited) {
    const int result = co_await awaited;
    EXPECT_TRUE(MainThread::IsCurrent());
    co_return result;
}

// Waits a frame first, so the returned task starts out pending and a zero divisor appears as a
// failed task after a step, not as a throw in the caller.
Task<int> Divide(int dividend, int divisor) {
    co_await NextFrame();
    if (divisor == 0)
        throw ArgumentError(Format("{0} by zero", dividend));
    co_return dividend / divisor;
}

TEST_F(TaskHelperTest, AnAwaiterCompletedByAnotherThreadResumesOnceOnTheMainThread) {
    for (int round = 0; round < 200; ++round) {
        const auto awaiter = New<Tasks::Awaiter<int>>();
        // Races Complete against co_await: over the 200 rounds the completion may come before,
        // during or after the registration. The join before Step makes sure that it has happened,
        // so one step is enough to resume the waiter.
        std::jthread completer([=] { awaiter->Complete(round); });
        const Task<int> waiter = ResultOnMainThread(awaiter);
        completer.join();
        Step();
        ASSERT_EQ(waiter.GetResult(), round);
    }

    // The completion falls between the waiter's test and its registration.
    const auto awaiter = New<Tasks::Awaiter<int>>();
    std::jthread([=] { awaiter->Complete(1); }).join();
    int runs = 0;
    awaiter->OnCompleted([&] { ++runs; });
    Step(2);
    EXPECT_EQ(runs, 1);

    // A second completion keeps its result but resumes nobody: the waiter has gone on by then.
    const auto twice = New<Tasks::Awaiter<int>>();
    int resumed = 0;
    twice->OnCompleted([&] { ++resumed; });
    twice->Complete(1);
    twice->Complete(2);
    std::jthread([=] { twice->Complete(3); }).join();
    Step(2);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(twice->GetResult(), 3);

    // Reflection completes and reads one as well.
    const auto reflected = New<Tasks::Awaiter<int>>();
    const Type& type = TypeOf<Tasks::Awaiter<int>>();
    EXPECT_FALSE(type.FindMember("IsCompleted")->Get(reflected).As<bool>());
    type.FindMethod("Complete", 1)->Invoke(reflected, std::vector<Value>{4});
    EXPECT_TRUE(type.FindMember("IsCompleted")->Get(reflected).As<bool>());
    EXPECT_EQ(type.FindMethod("GetResult", 0)->Invoke(reflected, {}).As<int>(), 4);
}

TEST_F(TaskHelperTest, APromiseResolvesOrRejectsInsideTheCall) {
    using Promise = Tasks::Promise<int>;
    EXPECT_EQ(New<Promise>([](const auto& resolve, const auto&) { resolve(7); })->GetResult(), 7);
    EXPECT_THROW(New<Promise>(nullptr), NullReferenceError);

    Callback<std::exception_ptr> fail;
    // Keeps reject for later, which leaves the waiter suspended. Calling it resumes the waiter
    // inside that call, so GetResult can follow without a Step.
    const Task<int> waiter = ResultOnMainThread(New<Promise>([&](const auto&, const auto& reject) { fail = reject; }));
    EXPECT_FALSE(waiter.IsCompleted());
    fail(std::make_exception_ptr(IoError("lost")));
    EXPECT_THROW(waiter.GetResult(), IoError);
}

TEST_F(TaskHelperTest, WhenAllGivesATupleOrTheFirstError) {
    EXPECT_EQ(Finish(TaskEx::WhenAll(Divide(6, 2), Task<bool>::Completed(true))), std::tuple(3, true));
    // Two of the three fail in the same frame, and the first in argument order wins. CatchR
    // reports that error and passes it on, so "3 by zero" does not appear.
    const auto failed = TaskEx::CatchR(TaskEx::WhenAll(Divide(1, 1), Divide(2, 0), Divide(3, 0)));
    EXPECT_THROW(Finish(failed), ArgumentError);
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("2 by zero")));
}

TEST_F(TaskHelperTest, ATaskCanBeStepped) {
    // MoveNext returns true while the task is pending, once more with the result in Current, then
    // false. A completed task without a result has nothing to yield and ends at once.
    auto steps = TaskEx::AsIEnumerator(Divide(8, 2));
    EXPECT_TRUE(steps.MoveNext());
    Step();
    EXPECT_TRUE(steps.MoveNext());
    EXPECT_EQ(steps.Current(), 4);
    EXPECT_FALSE(steps.MoveNext());
    EXPECT_FALSE(TaskEx::AsIEnumerator(Task<>::Completed()).MoveNext());

    // A cancelled task ends the untyped steps quietly, but the typed ones cannot yield its result.
    const TaskSource<> untyped;
    const TaskSource<int> typed;
    untyped.Cancel();
    typed.Cancel();
    EXPECT_FALSE(TaskEx::AsIEnumerator(untyped.GetTask()).MoveNext());
    auto cancelled = TaskEx::AsIEnumerator(typed.GetTask());
    try {
        cancelled.MoveNext();
        ADD_FAILURE() << "A cancelled result was yielded.";
    } catch (const AggregateError&) {
        EXPECT_THAT(DescribeError(), HasSubstr("(The task was cancelled.)"));
    }

    Routine(TaskEx::AsIEnumerator(Divide(1, 0))).Start();
    Step(2);
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("AggregateError")));
}

TEST_F(TaskHelperTest, InvokeHandsFailuresToItsHandler) {
    EXPECT_EQ(Finish(NoAwait::Invoke(&Divide, 6, 3)), 2);
    // Without a handler the failure is reported and the task still succeeds, with the default
    // value of its result type.
    EXPECT_EQ(Finish(NoAwait::Invoke(&Divide, 6, 0)), 0);
    EXPECT_THAT(TakeFailures(), ElementsAre("6 by zero"));
    EXPECT_EQ(NoAwait::Invoke(Delegate<Task<>()>()).Status(), TaskStatus::Succeeded);
    EXPECT_EQ(TakeFailures().size(), 1);

    const auto verdict = New<NoAwait::Verdict<int>>();
    EXPECT_FALSE(verdict->RethrowException());
    EXPECT_EQ(verdict->DefaultResult(), 0);
    // handler returns this same verdict each time, so later changes to it also govern the calls
    // that follow.
    verdict->SetDefaultResult(42);
    const auto handler = [=](const std::exception_ptr&) {
        return Task<Ref<NoAwait::Verdict<int>>>::Completed(verdict);
    };
    EXPECT_EQ(Finish(NoAwait::Invoke(&Divide, 6, 0, handler)), 42);
    verdict->SetRethrowException(true);
    EXPECT_THROW(Finish(NoAwait::Invoke(&Divide, 6, 0, handler)), ArgumentError);

    // A cancellation is a failure like any other, and raised again it cancels the task rather than faulting it.
    const TaskSource<int> source;
    const auto cancelled = [=] { return source.GetTask(); };
    std::exception_ptr heard;
    const auto hearing = [&](const std::exception_ptr& error) {
        heard = error;
        return handler(error);
    };
    const Task<int> rethrown = NoAwait::Invoke(cancelled, hearing);
    const Task<int> logged = NoAwait::Invoke(cancelled);
    // Cancel ends both tasks at once. The verdict still says rethrow, so one is cancelled, while
    // the one without a handler is reported and yields 0. The single entry in TakeFailures also
    // shows that the earlier calls with a handler reported nothing.
    source.Cancel();
    EXPECT_EQ(heard ? DescribeError(heard) : "nothing", "CancelledError: The task was cancelled.");
    EXPECT_EQ(rethrown.Status(), TaskStatus::Cancelled);
    EXPECT_EQ(logged.GetResult(), 0);
    EXPECT_THAT(TakeFailures(), ElementsAre("The task was cancelled."));

    // A handler that fails ends the task its own way, and the action's failure goes unreported.
    using VerdictTask = Task<Ref<NoAwait::Verdict<int>>>;
    const TaskSource<Ref<NoAwait::Verdict<int>>> gaveUp;
    gaveUp.Cancel();
    // A handler can fail by a throw in the call, by a throw after a frame, or by a cancelled task.
    // The second one suspends and so takes the exception_ptr by value; a reference could be left
    // pointing at an argument that is gone.
    const std::pair<NoAwait::ErrorHandler<int>, const char*> failingHandlers[] = {
        {[](const std::exception_ptr&) -> VerdictTask { throw IoError("no verdict"); }, "IoError: no verdict"},
        {[](std::exception_ptr) -> VerdictTask {
             co_await NextFrame();
             throw IoError("no verdict yet");
         },
         "IoError: no verdict yet"},
        {[=](const std::exception_ptr&) { return gaveUp.GetTask(); }, "cancelled"},
    };
    for (const auto& [failing, expected] : failingHandlers) {
        const Task<int> task = NoAwait::Invoke(&Divide, 6, 0, failing);
        ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
        const std::string outcome = task.IsCancelled() ? "cancelled"
                                    : task.IsFaulted() ? DescribeError(task.Errors()[0])
                                                       : Format("completed with {0}", task.GetResult());
        EXPECT_EQ(outcome, expected);
    }
    EXPECT_THAT(TakeFailures(), IsEmpty());
}

using MessageCenterTest = Testing::EngineTest;

TEST_F(MessageCenterTest, ASendReachesThoseWhoListenedAsItBegan) {
    using namespace Messages::MessageCenter;
    std::vector<int> heard;
    const Callback<int> listener = [&](int message) { heard.push_back(message); };
    // RemoveListener takes out one entry, and a running Send keeps to the list it began with. Lap
    // 1 still reaches both entries of listener, lap 2 the one that is left and lap 3 neither,
    // which gives 1, 1, 2. The throw does not keep the later listeners from being called.
    AddListener<int>("Lap", [&](int) {
        RemoveListener<int>("Lap", listener);
        throw Error("deaf");
    });
    AddListener<int>("Lap", listener);
    AddListener<int>("Lap", listener);
    // Messages are matched by type as well as by name, so a float "Lap" and an int "Other" reach
    // nobody here.
    Send<float>("Lap", 9);
    Send("Other", 9);
    for (const int lap : {1, 2, 3})
        Send("Lap", lap);
    EXPECT_THAT(heard, ElementsAre(1, 1, 2));
    EXPECT_THAT(TakeFailures(), ElementsAre("deaf", "deaf", "deaf"));
}

} // namespace
} // namespace Quarnel
