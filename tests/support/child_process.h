#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace Zendra::Testing {

/// A copy of the test process, made by fork, that runs some work and reports its progress to the test as numbers.
/// It ends with the work, or when the test kills it; the destructor kills it too.
class ChildProcess {
public:
    using Report = std::function<void(int64_t)>;

    /// Runs in the child, which then ends without running the test's exit code. An exception ends it with status 1.
    explicit ChildProcess(const std::function<void(const Report&)>& work);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    /// Waits for the next report; none once the child has ended and all were read.
    std::optional<int64_t> Next();
    /// Kills it at once with SIGKILL, and gives the reports that it made before and that were not read yet.
    std::vector<int64_t> Kill();

private:
    pid_t _pid = -1;
    int _reports = -1;
};

} // namespace Zendra::Testing
