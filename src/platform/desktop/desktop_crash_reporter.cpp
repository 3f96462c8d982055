#include "platform/desktop/desktop_crash_reporter.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "platform/desktop/fatal_signal_report.h"
#include "platform/dev_log.h"

namespace platform {
namespace {
bool isReportName(const std::string& name) {
    return name.starts_with("crash-") && name.ends_with(".txt");
}

std::string quoted(const std::filesystem::path& path) {
    std::string text = "'";
    text += path.string();
    text += '\'';
    return text;
}

// The reports in the directory, oldest first: the names carry the time of the run.
std::vector<std::filesystem::path> reportsIn(const std::filesystem::path& directory) {
    std::error_code ec;
    std::vector<std::filesystem::path> found;
    for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->is_regular_file(ec) && isReportName(it->path().filename().string()))
            found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Removes the oldest of `found` until at most `kept` are left; how many went.
std::size_t removeOldest(const std::vector<std::filesystem::path>& found, std::size_t kept) {
    std::error_code ec;
    std::size_t removed = 0;
    while (found.size() - removed > kept) {
        std::filesystem::remove(found[removed], ec);
        ++removed;
    }
    return removed;
}
}  // namespace

DesktopCrashReporter::DesktopCrashReporter(std::filesystem::path directory, DevLog& log)
    : directory_(std::move(directory)), log_(log) {
    assert(!directory_.empty());
    const std::vector<std::filesystem::path> found = reportsIn(directory_);
    if (found.empty())
        return;
    const std::size_t removed = removeOldest(found, kKeptReports);
    const std::size_t kept = found.size() - removed;
    std::string line = "crash reporting: " + std::to_string(kept) +
                       (kept == 1 ? " report" : " reports") + " from earlier runs in " +
                       quoted(directory_) + ", the newest " + quoted(found.back());
    if (removed > 0)
        line += "; " + std::to_string(removed) + " older removed";
    log_.info(line);
}

// The join comes before the lock: a continuation that calls startReporting needs the mutex, and
// waiting for it with the mutex held would never end. After the join no check can start the
// reporting again.
DesktopCrashReporter::~DesktopCrashReporter() {
    waitForCheck();
    std::lock_guard lock(mutex_);
    if (reporting_)
        removeFatalSignalReport();
}

void DesktopCrashReporter::checkDependencies(std::function<void(DependencyStatus)> continuation) {
    // A scene load asks again; the check before it ended long ago, so this rarely waits.
    waitForCheck();
    // The thread before it must have been joined, since assigning over a joinable std::thread ends
    // the program.
    worker_ =
        std::thread([this, continuation = std::move(continuation)] { continuation(check()); });
}

// Not to be called from the continuation, which runs on the very thread that would be joined.
// Returns at once when no check was asked for or the last one is already joined.
void DesktopCrashReporter::waitForCheck() {
    if (worker_.joinable())
        worker_.join();
}

bool DesktopCrashReporter::reporting() const {
    std::lock_guard lock(mutex_);
    return reporting_;
}

DependencyStatus DesktopCrashReporter::check() const {
    using Code = DependencyStatus::Code;
    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    if (ec)
        return {Code::DirectoryUnusable, quoted(directory_) + ": " + ec.message()};
    if (!std::filesystem::is_directory(directory_, ec))
        return {Code::DirectoryUnusable, quoted(directory_) + ": not a directory"};
    // Permission bits do not tell the whole story (a read-only mount, running as root): try.
    std::string probe = (directory_ / ".write-check-XXXXXX").string();
    // mkstemp puts the real name in place of the Xs within probe, so the unlink below removes just
    // the file made here.
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return {Code::DirectoryNotWritable,
                quoted(directory_) + ": " + std::generic_category().message(errno)};
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

void DesktopCrashReporter::startReporting() {
    std::lock_guard lock(mutex_);
    if (reporting_)
        return;
    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    if (ec) {
        log_.error("crash reporting: cannot create " + quoted(directory_) + ": " + ec.message());
        return;
    }
    // Pruned before a report can be written, never after: a crash of this run then makes
    // the kKeptReports-th, and there are never more on disk.
    removeOldest(reportsIn(directory_), kKeptReports - 1);
    const std::filesystem::path report = directory_ / crashReportName();
    if (!installFatalSignalReport(report)) {
        log_.error("crash reporting: report path too long: " + quoted(report));
        return;
    }
    reporting_ = true;
}

}  // namespace platform
