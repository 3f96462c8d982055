/*
 * Each check runs its continuation on a thread of its own and then records itself as finished; a
 * waiter is released once as many have finished as were asked for.
 */
#include "platform/headless/scripted_crash_reporter.h"

namespace platform {

ScriptedCrashReporter::~ScriptedCrashReporter() {
    // The workers use the mutex and the lists through this, so they must end before the members
    // go.
    for (std::thread& worker : workers_)
        worker.join();
}

void ScriptedCrashReporter::checkDependencies(std::function<void(DependencyStatus)> continuation) {
    {
        std::lock_guard lock(mutex_);
        ++asked_;
    }
    workers_.emplace_back([this, result = status, continuation = std::move(continuation)] {
        // Called without the lock, so a continuation may itself ask for checksAsked without a
        // deadlock.
        continuation(result);
        std::lock_guard lock(mutex_);
        ranOn_.push_back(std::this_thread::get_id());
        finished_.notify_all();
    });
}

bool ScriptedCrashReporter::waitForChecks(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return finished_.wait_for(lock, limit,
                              [this] { return ranOn_.size() == static_cast<std::size_t>(asked_); });
}

int ScriptedCrashReporter::checksAsked() const {
    std::lock_guard lock(mutex_);
    return asked_;
}

std::vector<std::thread::id> ScriptedCrashReporter::continuationThreads() const {
    std::lock_guard lock(mutex_);
    return ranOn_;
}

}  // namespace platform
