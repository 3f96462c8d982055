#pragma once
// The crash-reporting service. It first checks, away from the frame loop, that it can work
// on this device; starting it then leaves a report behind whenever the program dies of a
// fatal signal.

#include <functional>
#include <string>

namespace platform {

// How a dependency check ended.
struct DependencyStatus {
    enum class Code { Available, DirectoryUnusable, DirectoryNotWritable };

    Code code = Code::Available;
    std::string detail;  // what failed and where, for the developer; empty when available

    bool available() const { return code == Code::Available; }
    // For the developer log, e.g. "directory unusable ('/x/crashes': Not a directory)".
    std::string text() const;
};

class CrashReporter {
public:
    virtual ~CrashReporter() = default;

    // Checks, and repairs where it can, what the service needs; the check runs on a worker
    // thread, which then calls the continuation. The continuation may use this service and
    // the developer log, and nothing of the game. Ask from one thread only.
    virtual void checkDependencies(std::function<void(DependencyStatus)> continuation) = 0;
    // Fetches the service's default instance, whose creation starts crash reporting. Safe
    // from the worker; later calls do nothing.
    virtual void startReporting() = 0;

    // For runs given no service: checks never end and nothing is reported.
    static CrashReporter& none();
};

}  // namespace platform
