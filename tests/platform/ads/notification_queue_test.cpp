// The delivery rule of the ad network: a later frame, once the real time has come, in due
// order; cancelled notifications never come.

#include "platform/ads/notification_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"

using platform::Clock;
using platform::NotificationQueue;

namespace {

// Frames of a 60 frames per second loop.
class QueueAt60 : public testing::Test {
protected:
    void frame() {
        clock.frame += 1;
        clock.realTime += 1.0 / 60;
        queue.deliverDue(clock);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            frame();
    }

    Clock clock;
    NotificationQueue queue;
    std::vector<std::string> heard;
};

TEST_F(QueueAt60, WaitsForItsRealTimeAndNeverComesInTheFrameItWasPosted) {
    queue.post(0.5, [&] { heard.push_back("half a second"); });
    frames(29);
    EXPECT_TRUE(heard.empty());
    frame();
    EXPECT_EQ(heard, std::vector<std::string>{"half a second"});

    // Posted during frame 30 with no delay: already due by its time, still not this frame.
    queue.post(0, [&] { heard.push_back("at once"); });
    queue.deliverDue(clock);
    EXPECT_EQ(heard.size(), 1u);
    frame();
    EXPECT_EQ(heard.back(), "at once");
}

TEST_F(QueueAt60, WhatADeliveryPostsWaitsForALaterFrame) {
    std::vector<std::uint64_t> framesHeard;
    std::function<void()> again = [&] {
        framesHeard.push_back(clock.frame);
        if (framesHeard.size() < 3)
            queue.post(0, again);
    };
    queue.post(0, again);
    frames(5);
    EXPECT_EQ(framesHeard, (std::vector<std::uint64_t>{1, 2, 3}));
}

TEST_F(QueueAt60, DeliversEarliestFirstAndInPostOrderWhenDueTogether) {
    queue.post(0.1, [&] { heard.push_back("late"); });
    queue.post(0.05, [&] { heard.push_back("early"); });
    queue.post(0.1, [&] { heard.push_back("late, posted after"); });
    frames(10);
    EXPECT_EQ(heard, (std::vector<std::string>{"early", "late", "late, posted after"}));
}

TEST_F(QueueAt60, ACancelledNotificationNeverComes) {
    NotificationQueue::Id waiting = queue.post(0.5, [&] { heard.push_back("waiting"); });
    NotificationQueue::Id second = 0;
    // The first of two due in the same frame cancels the second, and itself while it runs.
    NotificationQueue::Id first = 0;
    first = queue.post(0, [&] {
        heard.push_back("first");
        queue.cancel(second);
        queue.cancel(first);
    });
    second = queue.post(0, [&] { heard.push_back("second"); });
    queue.cancel(waiting);
    frames(60);
    EXPECT_EQ(heard, std::vector<std::string>{"first"});
    EXPECT_EQ(queue.pending(), 0u);
    queue.cancel(first);  // long delivered
    queue.cancel(0);
}

}  // namespace
