/*
 * Runs a content operation and gives handles their access to its outcome. `Run` waits a frame,
 * awaits the work, stores a result or an error and then wakes the subscribers.
 */
#include "engine/content/content_handle.h"

#include "engine/core/log.h"

namespace Zendra {

float DownloadStatus::Percent() const {
    // Avoids a division by zero; a finished operation that had nothing to download counts as
    // complete.
    if (totalBytes == 0)
        return isDone ? 1 : 0;
    return static_cast<float>(static_cast<double>(downloadedBytes) / static_cast<double>(totalBytes));
}

Ref<ContentOperation> ContentOperation::Start(std::function<Task<Value>(Ref<ContentOperation>)> work) {
    const auto operation = New<ContentOperation>();
    operation->Run(std::move(work));
    return operation;
}

Task<> ContentOperation::Run(std::function<Task<Value>(Ref<ContentOperation>)> work) {
    // A subscriber may hold the handle; should the shutdown come first, this drops the subscribers.
    struct DropSubscribers {
        TaskSource<>& ended;
        ~DropSubscribers() { ended = {}; }
    } const dropSubscribers{_ended};

    co_await NextFrame();
    try {
        const Value result = co_await work(this);
        // A release during the work cannot stop it, so the result is dropped on arrival.
        _result = _released ? Value() : result;
        _status = ContentStatus::Succeeded;
    } catch (...) {
        _error = std::current_exception();
        _status = ContentStatus::Failed;
        Log::Error(ErrorMessage());
    }
    download.isDone = true;
    // Comes last, so that subscribers find the status and result already set.
    _ended.SetResult();
}

void AnyContentHandle::RequireSuccess() const {
    if (const std::exception_ptr error = OperationError())
        std::rethrow_exception(error);
}

void AnyContentHandle::Release() const {
    if (!_operation)
        return;
    // The flag sits on the shared operation, so every copy of the handle becomes invalid.
    _operation->_released = true;
    _operation->_result = {};
}

void AnyContentHandle::OnCompleted(const Callback<>& callback) const {
    // Also catches a handle without an operation, which the other branch could not dereference.
    if (IsDone())
        Log::Guard(nullptr, callback);
    else
        _operation->_ended.GetTask().OnCompleted(callback);
}

} // namespace Zendra
