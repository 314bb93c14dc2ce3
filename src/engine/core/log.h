#pragma once

#include "engine/core/callback.h"

#include <string>
#include <string_view>

/// The log; it takes entries from any thread. `context` is the object that an entry is about.
namespace Zendra::Log {

enum class Level { Info, Warning, Error, Exception };

struct Entry {
    Level level;
    std::string text;
    Ref<Object> context;

    /// "[level] text" on one line.
    std::string ToLine() const;
};

void Info(std::string_view text, const Ref<Object>& context = nullptr);
void Warning(std::string_view text, const Ref<Object>& context = nullptr);
void Error(std::string_view text, const Ref<Object>& context = nullptr);
void Exception(const std::exception_ptr& error = std::current_exception(), const Ref<Object>& context = nullptr);

/// Runs `body`; a failure is logged and goes no further. Returns whether it succeeded.
template <class Body>
bool Guard(const Ref<Object>& context, Body&& body) {
    try {
        body();
        return true;
    } catch (...) {
        Exception(std::current_exception(), context);
        return false;
    }
}

/// Sends entries to `sink`, one at a time, in place of standard error. An empty sink restores standard error.
void SetSink(Callback<Entry> sink);

/// Errors and exceptions logged since the process began.
size_t FailureCount();

} // namespace Zendra::Log
