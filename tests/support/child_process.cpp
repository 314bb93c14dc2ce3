/*
 * Forks the test process and joins the two copies by a pipe: the constructor runs the work in the
 * child, whose reports travel as raw eight-byte numbers to `Next`. `Kill` ends and reaps the
 * child, then drains what the pipe still holds; the destructor goes through it too.
 */
#include "support/child_process.h"

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace Zendra::Testing {
namespace {

[[noreturn]] void Refuse(const std::string& action) {
    throw std::runtime_error("Cannot " + action + ": " + std::generic_category().message(errno));
}

} // namespace

ChildProcess::ChildProcess(const std::function<void(const Report&)>& work) {
    int ends[2];
    if (pipe(ends) != 0)
        Refuse("make a pipe");
    _pid = fork();
    if (_pid < 0)
        Refuse("fork");
    if (_pid == 0) {
        close(ends[0]);
        const int channel = ends[1];
        int status = 0;
        try {
            // Eight bytes are below the size that a pipe writes whole.
            work([channel](int64_t value) {
                if (write(channel, &value, sizeof value) != sizeof value)
                    _exit(2);
            });
        } catch (...) {
            status = 1;
        }
        _exit(status);
    }
    // The parent must give up its copy of the write end, or `Next` would block for good after the
    // child's end instead of seeing the pipe close.
    close(ends[1]);
    _reports = ends[0];
}

ChildProcess::~ChildProcess() {
    Kill();
}

std::optional<int64_t> ChildProcess::Next() {
    int64_t value = 0;
    for (;;) {
        const ssize_t count = read(_reports, &value, sizeof value);
        if (count == sizeof value)
            return value;
        if (count < 0 && errno == EINTR)
            continue;
        return std::nullopt;
    }
}

std::vector<int64_t> ChildProcess::Kill() {
    std::vector<int64_t> unread;
    if (_pid <= 0)
        return unread;
    kill(_pid, SIGKILL);
    while (waitpid(_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    // Marks the child as reaped, so that a later call, such as the destructor's, returns at once
    // and neither signals that id again nor closes the pipe twice.
    _pid = -1;
    // The write end closed with the child, so this ends.
    for (auto value = Next(); value; value = Next())
        unread.push_back(*value);
    close(_reports);
    return unread;
}

} // namespace Zendra::Testing
