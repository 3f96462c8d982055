#pragma once
// A crash reporter whose checks end with the status the caller chose, on a worker thread
// as the real ones do, and that only counts what it was asked: for tests and headless runs.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/services/crash_reporter.h"

namespace platform {

class ScriptedCrashReporter final : public CrashReporter {
public:
    // What every check ends with; read when the check is asked for.
    DependencyStatus status;

    ScriptedCrashReporter() = default;
    ~ScriptedCrashReporter() override;
    ScriptedCrashReporter(const ScriptedCrashReporter&) = delete;
    ScriptedCrashReporter& operator=(const ScriptedCrashReporter&) = delete;

    void checkDependencies(std::function<void(DependencyStatus)> continuation) override;
    void startReporting() override { starts_.fetch_add(1); }

    // Blocks until every check asked for has called its continuation; false if that took
    // longer than the limit, which is only a safety net against a hung continuation.
    bool waitForChecks(std::chrono::milliseconds limit = std::chrono::seconds(30));

    int checksAsked() const;
    int startsAsked() const { return starts_.load(); }
    // The threads the continuations ran on, in the order they finished.
    std::vector<std::thread::id> continuationThreads() const;

private:
    std::vector<std::thread> workers_;  // used only on the thread that asks for checks
    mutable std::mutex mutex_;
    std::condition_variable finished_;
    int asked_ = 0;
    std::vector<std::thread::id> ranOn_;
    std::atomic<int> starts_{0};
};

}  // namespace platform
