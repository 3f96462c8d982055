#pragma once
// Crash reporting on a desktop: reports go to a directory as text files, one per crash,
// written by the fatal-signal handlers of fatal_signal_report.h. The check makes sure the
// directory exists and takes files. When the service is created, the developer log says how
// many reports earlier runs left there and names the newest; only the newest kKeptReports
// are kept, older ones are removed, and reporting starts with room for this run's own, so
// that there are never more than kKeptReports on disk. One per program: the fatal-signal
// handlers belong to the whole process.

#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/services/crash_reporter.h"

namespace platform {

class DevLog;

class DesktopCrashReporter final : public CrashReporter {
public:
    static constexpr std::size_t kKeptReports = 20;

    // The log must outlive the reporter: the worker writes to it.
    DesktopCrashReporter(std::filesystem::path directory, DevLog& log);
    // Waits for a running check, and stops the reporting this instance started.
    ~DesktopCrashReporter() override;
    DesktopCrashReporter(const DesktopCrashReporter&) = delete;
    DesktopCrashReporter& operator=(const DesktopCrashReporter&) = delete;

    void checkDependencies(std::function<void(DependencyStatus)> continuation) override;
    void startReporting() override;

    // Blocks until the check asked for last has called its continuation.
    void waitForCheck();
    bool reporting() const;
    const std::filesystem::path& directory() const { return directory_; }

private:
    DependencyStatus check() const;

    const std::filesystem::path directory_;
    DevLog& log_;
    std::thread worker_;  // used only on the thread that asks for checks
    mutable std::mutex mutex_;
    bool reporting_ = false;  // guarded by mutex_: the worker starts reporting
};

}  // namespace platform
