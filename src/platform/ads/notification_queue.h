#pragma once
// The ad network's notifications on their way to the game. The frame loop delivers each
// one in a frame after the one in which it was posted, once its real time has come, so a
// handler never runs inside the call that caused it, and whatever a handler posts waits for
// a later frame. Everything here runs on the frame loop's thread.

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

struct Clock;

class NotificationQueue {
public:
    using Id = std::uint64_t;  // 0 is none

    // Delivered at the earliest `delaySeconds` of real time from now, and never in this frame.
    Id post(double delaySeconds, std::function<void()> deliver);
    // A notification cancelled before its delivery never comes; cancelling none, or one
    // already delivered, does nothing.
    void cancel(Id id);

    // Brings the queue's clock to this frame and delivers what is due: earliest first, and
    // in the order posted when due together.
    void deliverDue(const Clock& clock);

    // The real time and the frame of the latest deliverDue: 0 before the first.
    double now() const { return now_; }
    std::uint64_t frame() const { return frame_; }
    std::size_t pending() const { return entries_.size(); }

private:
    struct Entry {
        Id id = 0;
        double dueAt = 0;
        std::uint64_t postedFrame = 0;
        std::function<void()> deliver;
    };

    std::vector<Entry> entries_;     // waiting, in the order posted
    std::vector<Entry> delivering_;  // taken out by the delivery under way
    Id lastId_ = 0;
    double now_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace platform
