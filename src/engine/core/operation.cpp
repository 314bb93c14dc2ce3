/*
 * Carries a coroutine from wait to wait and settles its outcome once. BeginWait hands out a
 * numbered callback; when that fires, Resume runs the frame to its next suspension. At the end,
 * the frame is destroyed before End runs the continuations. The list of live coroutines owns a
 * reference that DestroyFrame drops, so its callers hold their own.
 */
#include "engine/core/operation.h"

#include "engine/core/hooks.h"
#include "engine/core/log.h"

namespace Zendra {
namespace {

PerBoot<std::list<Ref<Operation>>> liveCoroutines;

} // namespace

Operation::~Operation() {
    if (_frame)
        _frame.destroy();
}

void Operation::OnCompleted(const Callback<>& continuation) {
    if (HasEnded())
        Log::Guard(nullptr, continuation);
    else
        _continuations.push_back(continuation);
}

bool Operation::End(TaskStatus status, std::vector<std::exception_ptr> errors) {
    if (HasEnded())
        return false;
    _status = status;
    _errors = std::move(errors);
    // The status is set and the list emptied first, so a continuation that calls OnCompleted here
    // runs at once instead of growing the vector being walked.
    for (const Callback<>& continuation : std::exchange(_continuations, {}))
        Log::Guard(nullptr, continuation);
    return true;
}

void Operation::RequireSuccess() const {
    switch (_status) {
    case TaskStatus::Running: throw InvalidOperationError("The task has not ended.");
    case TaskStatus::Faulted: std::rethrow_exception(At(_errors, 0));
    case TaskStatus::Cancelled: throw CancelledError();
    case TaskStatus::Succeeded: break;
    }
}

void Operation::AbandonAll() {
    while (!liveCoroutines->empty()) {
        const Ref<Operation> operation = liveCoroutines->back();
        // Set directly, not through End, so that no continuation runs.
        operation->_status = TaskStatus::Cancelled;
        std::exchange(operation->_continuations, {});
        operation->DestroyFrame();
    }
}

void Operation::Enlist() {
    _listing = liveCoroutines->emplace(liveCoroutines->end(), this);
}

void Operation::Resume() {
    // The coroutine may finish inside resume and drop the list's reference; this one keeps the
    // members below valid.
    const Ref<Operation> self = this;
    _executing = true;
    _frame.resume();
    _executing = false;
    // An Interrupt during execution only set the flag, as a running frame cannot be destroyed.
    if (_interrupted)
        Interrupt();
}

void Operation::Interrupt() {
    _interrupted = true;
    if (_executing || !_frame)
        return;
    const Ref<Operation> self = this;
    DestroyFrame();
    End(TaskStatus::Cancelled);
}

Callback<> Operation::BeginWait() {
    _settingUpWait = true;
    // The first wait takes number 1 and firing raises the counter to 2, so a second call of that
    // callback does nothing.
    return {this, [this, number = ++_waitNumber] {
                if (number != _waitNumber || !_frame)
                    return;
                ++_waitNumber;
                // Still set when the callback fires during setup: clearing it makes CommitWait
                // return false, and the coroutine continues without suspending.
                if (!std::exchange(_settingUpWait, false))
                    Resume();
            }};
}

bool Operation::CommitWait() {
    return std::exchange(_settingUpWait, false) || _interrupted;
}

void Operation::DestroyFrame() {
    if (const auto listing = std::exchange(_listing, std::nullopt))
        liveCoroutines->erase(*listing);
    // Cleared before destruction, so an Interrupt from a local's destructor finds no frame and
    // returns.
    std::exchange(_frame, nullptr).destroy();
}

void PromiseBase::Bind(Operation& operation, std::coroutine_handle<> frame) {
    _operation = &operation;
    operation._frame = frame;
}

void PromiseBase::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const CancelledError&) {
        _outcome = TaskStatus::Cancelled;
    } catch (...) {
        _outcome = TaskStatus::Faulted;
        _error = std::current_exception();
    }
}

void PromiseBase::Finish::await_suspend(std::coroutine_handle<>) const noexcept {
    // Taken first: this object and the promise go with the frame.
    const Ref<Operation> operation = promise._operation;
    const TaskStatus outcome = promise._outcome;
    std::vector<std::exception_ptr> errors;
    if (promise._error)
        errors.push_back(promise._error);
    operation->DestroyFrame();
    operation->End(outcome, std::move(errors));
}

} // namespace Zendra
