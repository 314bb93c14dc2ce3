/*
 * Turns log calls into entries and hands them to the sink, or to standard error when there is
 * none. The public functions meet in Write, which counts failures and then delivers under the
 * mutex that SetSink also takes. The registration at the end offers two of them to graphs by name.
 */
#include "engine/core/log.h"

#include "engine/core/reflection.h"

#include <array>
#include <cstdio>
#include <mutex>

#include <fmt/format.h>

namespace Zendra::Log {
namespace {

// Recursive, because a sink that logs comes back into Write on the thread that holds the lock.
std::recursive_mutex mutex;
Callback<Entry> currentSink;
// Atomic, since it is raised and read outside the mutex.
std::atomic<size_t> failures;

void Write(Level level, std::string_view text, const Ref<Object>& context) {
    if (level >= Level::Error)
        ++failures;
    const Entry entry{level, std::string(text), context};
    const std::scoped_lock lock(mutex);
    if (currentSink) {
        currentSink(entry);
    } else {
        const std::string line = entry.ToLine() + '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
}

} // namespace

std::string Entry::ToLine() const {
    // Indexed by the value of Level, so both must keep the same order.
    static constexpr std::array names{"info", "warning", "error", "exception"};
    std::string line = fmt::format("[{}] ", names[static_cast<size_t>(level)]);
    for (const char character : text) {
        // Line breaks are written as escapes, so one entry cannot look like several; backslashes
        // already in the text stay as they are.
        switch (character) {
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        default: line += character;
        }
    }
    return line;
}

void Info(std::string_view text, const Ref<Object>& context) {
    Write(Level::Info, text, context);
}

void Warning(std::string_view text, const Ref<Object>& context) {
    Write(Level::Warning, text, context);
}

void Error(std::string_view text, const Ref<Object>& context) {
    Write(Level::Error, text, context);
}

void Exception(const std::exception_ptr& error, const Ref<Object>& context) {
    Write(Level::Exception, DescribeError(error), context);
}

void SetSink(Callback<Entry> sink) {
    const std::scoped_lock lock(mutex);
    currentSink = std::move(sink);
}

size_t FailureCount() {
    return failures;
}

namespace {

// For graphs, which log through "InvokeMember".
void LogInfo(std::string text) {
    Info(text);
}

void LogWarning(std::string text) {
    Warning(text);
}

const auto registered = StaticClass("Zendra.Debug").Method("Log", &LogInfo).Method("LogWarning", &LogWarning);

} // namespace
} // namespace Zendra::Log
