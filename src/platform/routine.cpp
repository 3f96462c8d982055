/*
 * Drives coroutines from one wait to the next. Starting a routine runs it at once up to its first
 * wait, and it is listed only if it has not ended by then; each later pass resumes the listed ones
 * whose wait is over. Stopping through a handle just sets a shared flag, and the coroutine frame
 * is destroyed when a pass comes to it.
 */
#include "platform/routine.h"

#include <cassert>

#include "platform/clock.h"

namespace platform {

RoutineScheduler::~RoutineScheduler() {
    stopAll();
}

RoutineHandle RoutineScheduler::start(Routine routine, std::weak_ptr<void> ownerLife) {
    Entry entry{routine.release(), std::move(ownerLife), std::make_shared<bool>(false),
                clock_.frame, 0};
    RoutineHandle handle(entry.stopped);
    // A routine that ends before any wait is not listed; its flag goes with the local entry, so
    // the handle reads as not running.
    if (!resume(entry))
        return handle;
    entries_.push_back(std::move(entry));
    return handle;
}

// Entries are added after their first run, so a routine started during another's first run stands
// before it in the list.
bool RoutineScheduler::isNewest(const RoutineHandle& routine) const {
    const std::shared_ptr<bool> flag = routine.stop_.lock();
    return flag && !entries_.empty() && entries_.back().stopped == flag;
}

bool RoutineScheduler::due(const Entry& entry) const {
    // Holds back even a wait of zero seconds until a later frame.
    if (clock_.frame <= entry.waitFrame)
        return false;
    const WaitState& wait = entry.handle.promise().wait;
    switch (wait.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::ScaledSeconds:
            // A 2 second wait begun at 10 ends once the clock reads 12, less the tolerance.
            return clock_.scaledTime + kClockTolerance >= entry.waitBegan + wait.seconds;
        case WaitKind::RealSeconds:
            return clock_.realTime + kClockTolerance >= entry.waitBegan + wait.seconds;
        case WaitKind::Until:
            return wait.condition();
    }
    return true;
}

bool RoutineScheduler::resume(Entry& entry) {
    if (!runUntilWait(entry.handle))
        return false;
    noteWait(entry);
    return true;
}

bool RoutineScheduler::runUntilWait(Routine::Handle handle) {
    handle.resume();
    if (handle.done()) {
        handle.destroy();
        return false;
    }
    return true;
}

void RoutineScheduler::noteWait(Entry& entry) const {
    const WaitState& wait = entry.handle.promise().wait;
    entry.waitFrame = clock_.frame;
    // Must be the same clock that due compares with for this kind of wait.
    entry.waitBegan = wait.kind == WaitKind::RealSeconds ? clock_.realTime : clock_.scaledTime;
}

void RoutineScheduler::resumeDue() {
    assert(!resuming_ && "routines resumed from inside a routine");
    resuming_ = true;
    // Routines started during the pass land beyond count; they have already run up to their first
    // wait.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = entries_[i];
        if (!entry.handle)
            continue;
        // Tested before due, so that a wait's condition is not called after its owner has gone.
        if (*entry.stopped || entry.ownerLife.expired()) {
            entry.handle.destroy();
            entry.handle = {};
            continue;
        }
        if (!due(entry))
            continue;
        // A routine that starts another may move the list, so its entry is found again by
        // its place once it has suspended.
        Routine::Handle handle = entry.handle;
        const bool alive = runUntilWait(handle);
        Entry& resumed = entries_[i];
        if (!alive) {
            resumed.handle = {};
        } else if (*resumed.stopped) {
            // The routine was stopped while it ran; its frame can be destroyed now that it is
            // suspended.
            handle.destroy();
            resumed.handle = {};
        } else {
            noteWait(resumed);
        }
    }
    // Removal waits until here because the loop finds entries by index.
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
    resuming_ = false;
}

void RoutineScheduler::stopAll() {
    // Take the list first: nothing may walk it while the frames go.
    std::vector<Entry> ending = std::move(entries_);
    entries_.clear();
    for (Entry& entry : ending)
        if (entry.handle)
            entry.handle.destroy();
}

}  // namespace platform
