/*
 * Holds callbacks until the frame loop finds them due. Posting and cancelling work on the waiting
 * list; deliverDue moves the due entries to a second list and runs them from there, so handlers
 * may post or cancel meanwhile.
 */
#include "platform/ads/notification_queue.h"

#include <algorithm>
#include <cassert>

#include "platform/clock.h"

namespace platform {

NotificationQueue::Id NotificationQueue::post(double delaySeconds, std::function<void()> deliver) {
    assert(delaySeconds >= 0 && deliver);
    // Time counts from the latest deliverDue: posted at 10 s in frame 7 with a delay of 0.5, it is
    // due from 10.5 s and not before frame 8.
    entries_.push_back(Entry{.id = ++lastId_,
                             .dueAt = now_ + delaySeconds,
                             .postedFrame = frame_,
                             .deliver = std::move(deliver)});
    return lastId_;
}

void NotificationQueue::cancel(Id id) {
    if (id == 0)
        return;
    std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
    // One that an earlier delivery of this frame cancels keeps its place but stays silent.
    for (Entry& entry : delivering_)
        if (entry.id == id)
            entry.deliver = nullptr;
}

void NotificationQueue::deliverDue(const Clock& clock) {
    assert(delivering_.empty() && "a delivery cannot deliver");
    now_ = clock.realTime;
    frame_ = clock.frame;
    auto isDue = [this](const Entry& entry) {
        return entry.postedFrame < frame_ && entry.dueAt <= now_ + kClockTolerance;
    };
    std::vector<Entry> waiting;
    // The split is finished before a handler runs, so what handlers post lands in entries_ and
    // cannot disturb the loop below.
    for (Entry& entry : entries_)
        (isDue(entry) ? delivering_ : waiting).push_back(std::move(entry));
    entries_ = std::move(waiting);
    // A stable sort keeps posting order between equal due times.
    std::stable_sort(delivering_.begin(), delivering_.end(),
                     [](const Entry& a, const Entry& b) { return a.dueAt < b.dueAt; });
    for (std::size_t i = 0; i < delivering_.size(); ++i) {
        // Taken out first: the delivery may cancel itself, e.g. a failed load asked again.
        std::function<void()> deliver = std::move(delivering_[i].deliver);
        delivering_[i].deliver = nullptr;
        if (deliver)
            deliver();
    }
    delivering_.clear();
}

}  // namespace platform
