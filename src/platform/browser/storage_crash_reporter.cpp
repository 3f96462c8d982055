/*
 * Arms the page's crash handler, lists the reports left by earlier runs, and tests whether local
 * storage takes a write. The test is answered from a queued browser call, which may come after the
 * reporter is gone; a heap-allocated Check links the two, and answer frees it.
 */
#include "platform/browser/storage_crash_reporter.h"

#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/browser/local_storage.h"
#include "platform/dev_log.h"

namespace {

// The page's handler (starhop-page.js) writes a report under this prefix once armed.
// clang-format off
EM_JS(void, js_arm_crash_reports, (const char* prefix), {
    if (Module.starhopArmCrashReports)
        Module.starhopArmCrashReports(UTF8ToString(prefix));
});

// Null in place of a prefix is the signal to disarm.
EM_JS(void, js_disarm_crash_reports, (), {
    if (Module.starhopArmCrashReports)
        Module.starhopArmCrashReports(null);
});
// clang-format on

}  // namespace

namespace platform::browser {

StorageCrashReporter::StorageCrashReporter(DevLog& log) : log_(log) {
    // The longer prefix leaves out the "write-check" entry that answer uses as its probe.
    std::vector<std::string> found = storageKeys(std::string(kCrashPrefix) + "crash-");
    // The names carry the time of the run, so sorted by name is oldest first.
    std::sort(found.begin(), found.end());
    for (const std::string& report : found)
        log_.info("crash reporting: report from an earlier run: " + report);
}

// Shared by the reporter and the queued call, and owned by the call: the reporter only clears
// `owner` or replaces `continuation`.
struct StorageCrashReporter::Check {
    StorageCrashReporter* owner;  // none once the reporter is gone
    std::function<void(DependencyStatus)> continuation;
};

StorageCrashReporter::~StorageCrashReporter() {
    if (reporting_)
        js_disarm_crash_reports();
    // The queued call still holds this pointer, so the check is marked ownerless rather than
    // deleted; answer then frees it without running the continuation.
    if (check_)
        check_->owner = nullptr;
}

void StorageCrashReporter::checkDependencies(std::function<void(DependencyStatus)> continuation) {
    // A second request before the answer takes over the waiting check: one answer comes, and it
    // goes to the newer continuation alone.
    if (check_) {
        check_->continuation = std::move(continuation);
        return;
    }
    check_ = new Check{this, std::move(continuation)};
    emscripten_async_call(&StorageCrashReporter::answer, check_, 0);
}

void StorageCrashReporter::answer(void* waiting) {
    std::unique_ptr<Check> check(static_cast<Check*>(waiting));
    if (!check->owner)
        return;
    // Cleared before the continuation runs, so that it may ask for a new check or destroy the
    // reporter; nothing after it touches the owner.
    check->owner->check_ = nullptr;
    const std::string probe(std::string(kCrashPrefix) + "write-check");
    // Stays at its default when the probe write succeeds.
    DependencyStatus status;
    if (storageWrite(probe, "1"))
        storageRemove(probe);
    else
        status = {DependencyStatus::Code::DirectoryNotWritable,
                  "local storage: the browser refuses to keep entries"};
    if (check->continuation)
        check->continuation(status);
}

void StorageCrashReporter::startReporting() {
    if (reporting_)
        return;
    js_arm_crash_reports(std::string(kCrashPrefix).c_str());
    reporting_ = true;
}

}  // namespace platform::browser
