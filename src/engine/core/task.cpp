/*
 * Builds the combining and logging of tasks out of small coroutines that wait for each task's end
 * and then read its outcome. WhenAll hands back the task of a TaskSource, which EndWithAll settles
 * once every task in the list has ended.
 */
#include "engine/core/task.h"

#include "engine/core/log.h"

#include <algorithm>

namespace Zendra {
namespace {

/// Waits for a task's end without raising its outcome.
struct Ended : Task<> {
    // Hides the base version, which would throw out of the co_await for a failed or cancelled
    // task.
    void GetResult() const {}
};

Task<> EndWithAll(std::vector<Task<>> tasks, TaskSource<> all) {
    std::vector<std::exception_ptr> errors;
    // Waiting in list order costs no extra time, as the tasks are already under way, and keeps the
    // errors in that order whichever task ends first.
    for (const Task<>& task : tasks) {
        co_await Ended{task};
        errors.insert(errors.end(), task.Errors().begin(), task.Errors().end());
    }
    // One error outweighs any number of cancellations. An empty list succeeds at once.
    if (!errors.empty())
        all.SetErrors(std::move(errors));
    else if (std::ranges::any_of(tasks, &Task<>::IsCancelled))
        all.Cancel();
    else
        all.SetResult();
}

Task<> LogErrorsOf(Task<> task, Ref<Object> context) {
    co_await Ended{task};
    for (const std::exception_ptr& error : task.Errors())
        Log::Exception(error, context);
}

} // namespace

Task<> Task<>::Completed() {
    co_return;
}

void Task<>::LogFaults(const Ref<Object>& context) const {
    if (Status() != TaskStatus::Succeeded)
        LogErrorsOf(*this, context);
}

Task<> WhenAll(std::vector<Task<>> tasks) {
    const TaskSource<> all;
    // Checked up front: inside EndWithAll the error would end a task that nobody holds, and the
    // returned one would never end.
    if (std::ranges::any_of(tasks, [](const Task<>& task) { return !task; }))
        all.SetError(std::make_exception_ptr(ArgumentError("The list of tasks holds an empty one.")));
    else
        EndWithAll(std::move(tasks), all);
    return all.GetTask();
}

} // namespace Zendra
