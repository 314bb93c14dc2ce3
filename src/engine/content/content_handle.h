#pragma once

#include "engine/core/task.h"
#include "engine/core/value_traits.h"

namespace Zendra {

enum class ContentStatus { None, Succeeded, Failed };

struct DownloadStatus {
    /// It can grow: what a file refers to is known only once that file is there.
    int64_t totalBytes = 0;
    int64_t downloadedBytes = 0;
    bool isDone = false;

    /// From 0 to 1.
    float Percent() const;
};

/// One piece of work of the content system.
class ContentOperation final : public Object {
public:
    /// `work` begins in the next frame. Its failure is logged and gives the status `Failed` and no result.
    static Ref<ContentOperation> Start(std::function<Task<Value>(Ref<ContentOperation>)> work);

    DownloadStatus download;

private:
    friend class AnyContentHandle;

    Task<> Run(std::function<Task<Value>(Ref<ContentOperation>)> work);

    ContentStatus _status = ContentStatus::None;
    Value _result;
    std::exception_ptr _error;
    TaskSource<> _ended;
    bool _released = false;
};

/// The handle of a content operation, whatever its result. It can be awaited, and the wait never fails.
/// Copies share the operation; a default or released handle is invalid, counts as done and has no result.
class AnyContentHandle {
public:
    AnyContentHandle() = default;
    explicit AnyContentHandle(Ref<ContentOperation> operation) : _operation(std::move(operation)) {}

    bool operator==(const AnyContentHandle&) const = default;
    bool IsValid() const { return _operation && !_operation->_released; }
    bool IsDone() const { return !IsValid() || Status() != ContentStatus::None; }
    ContentStatus Status() const { return IsValid() ? _operation->_status : ContentStatus::None; }
    /// Why it failed.
    std::exception_ptr OperationError() const { return IsValid() ? _operation->_error : nullptr; }
    /// Raises that failure, if there is one.
    void RequireSuccess() const;
    DownloadStatus GetDownloadStatus() const {
        return IsValid() ? _operation->download : DownloadStatus{.isDone = true};
    }

    /// Lets go of the result. An asset is unloaded when nothing else holds it; copies of a template are not harmed.
    void Release() const;

    bool IsCompleted() const { return IsDone(); }
    /// Runs once when the operation ends, or at once when it has.
    void OnCompleted(const Callback<>& callback) const;
    Value GetResult() const { return IsValid() ? _operation->_result : Value(); }

private:
    Ref<ContentOperation> _operation;
};

template <class T>
class ContentHandle : public AnyContentHandle {
public:
    using AnyContentHandle::AnyContentHandle;

    /// A default T until it has succeeded.
    T GetResult() const {
        const Value result = AnyContentHandle::GetResult();
        return result.IsNone() ? T() : result.As<T>();
    }
    void OnResult(Callback<T> callback) const {
        OnCompleted([handle = *this, callback] { callback(handle.GetResult()); });
    }
    Task<T> GetTask() const { return TaskOf(*this); }

private:
    static Task<T> TaskOf(ContentHandle handle) { co_return co_await handle; }
};

} // namespace Zendra
