#pragma once

#include "shell/tasks/task_ex.h"

/// Runs an asynchronous function so that its caller need not wait for it.
namespace Quarnel::NoAwait {

/// For an action without a result only `RethrowException` counts.
template <class T>
using Verdict = TryWithAwaitInCatchExcpetionHandleResult<std::conditional_t<std::is_void_v<T>, Task<>, T>>;

template <class T>
using ErrorHandler = Delegate<Task<Ref<Verdict<T>>>(std::exception_ptr)>;

/// Logs the message and lets the invocation end normally.
template <class T>
Task<Ref<Verdict<T>>> DebugLogErrorHandler(std::exception_ptr x) {
    Log::Error(ErrorMessage(x));
    co_return New<Verdict<T>>();
}

namespace Detail {

template <class T>
T ResultOf(Task<T>);

template <class Action, class... Args>
using Result = decltype(ResultOf(std::declval<std::invoke_result_t<Action&, Args&...>>()));

template <class T, class Action, class... Args>
Task<T> Run(ErrorHandler<T> errorHandlerAsync, Action actionAsync, Args... arguments) {
    std::exception_ptr failure;
    try {
        if constexpr (std::is_pointer_v<Action>) {
            if (!actionAsync)
                ThrowNullReference();
        }
        co_return co_await actionAsync(arguments...);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!errorHandlerAsync)
        errorHandlerAsync = &DebugLogErrorHandler<T>;
    const Ref<Verdict<T>> verdict = co_await errorHandlerAsync(failure);
    if (verdict->RethrowException())
        std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<T>)
        co_return verdict->DefaultResult();
}

template <class Action, class... Rest, size_t... Index>
auto RunWithLastAsHandler(Action actionAsync, std::tuple<Rest...> rest, std::index_sequence<Index...>) {
    using T = Result<Action, std::tuple_element_t<Index, std::tuple<Rest...>>...>;
    return Run<T>(std::get<sizeof...(Index)>(std::move(rest)), std::move(actionAsync), std::get<Index>(rest)...);
}

} // namespace Detail

/// `Invoke(actionAsync, arguments..., errorHandlerAsync)`; the `ErrorHandler` may be left out. It calls the action at
/// once and raises nothing: every failure, a cancellation too, goes to the handler, whose verdict ends the task.
template <class Action, class... Rest>
auto Invoke(Action actionAsync, Rest... rest) {
    static_assert(sizeof...(Rest) <= 8 && (sizeof...(Rest) < 8 || !std::is_invocable_v<Action&, Rest&...>),
                  "An action takes at most seven arguments.");
    if constexpr (std::is_invocable_v<Action&, Rest&...>)
        return Detail::Run<Detail::Result<Action, Rest...>>(nullptr, std::move(actionAsync), std::move(rest)...);
    else
        return Detail::RunWithLastAsHandler(std::move(actionAsync), std::tuple<Rest...>(std::move(rest)...),
                                            std::make_index_sequence<sizeof...(Rest) - 1>());
}

} // namespace Quarnel::NoAwait
