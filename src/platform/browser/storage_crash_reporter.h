#pragma once
// Crash reporting in a browser. A module that dies (an abort, a trap, an exception that
// nobody catches) can run no more of its own code, so the page writes the report: the
// desktop's text ("starhop crash report", the kind of death, the time, the JavaScript
// stack) into the local-storage entry "starhop.crash.crash-<time>-<n>.txt", and shows
// the player a message. startReporting arms the page for that; the next start names every
// report left so in the developer log, as the desktop does with its report files. The check
// tries a write to local storage, and answers after the current frame, away from the
// frame loop, as the desktop's worker does.

#include <functional>
#include <string_view>

#include "platform/services/crash_reporter.h"

namespace platform {
class DevLog;
}

namespace platform::browser {

inline constexpr std::string_view kCrashPrefix = "starhop.crash.";

class StorageCrashReporter final : public CrashReporter {
public:
    // The log must outlive the reporter.
    explicit StorageCrashReporter(DevLog& log);
    ~StorageCrashReporter() override;
    StorageCrashReporter(const StorageCrashReporter&) = delete;
    StorageCrashReporter& operator=(const StorageCrashReporter&) = delete;

    void checkDependencies(std::function<void(DependencyStatus)> continuation) override;
    void startReporting() override;

    bool reporting() const { return reporting_; }

private:
    struct Check;
    static void answer(void* check);

    DevLog& log_;
    Check* check_ = nullptr;  // the check that waits to be answered; it frees itself
    bool reporting_ = false;
};

}  // namespace platform::browser
