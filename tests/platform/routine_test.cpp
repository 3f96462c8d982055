// Timed routines and delayed calls: when they resume, at any time scale.

#include <gtest/gtest.h>

#include "support/test_engine.h"

using platform::Routine;
using testing_support::TestEngine;

namespace {

struct Host : platform::Component {};

struct RoutineFixture : testing::Test {
    TestEngine run;
    // Built from the engine above, so it must stay declared after it. The engine keeps the
    // component; this reference is no longer usable once the object is destroyed.
    Host& host = run->createObject("host").addComponent<Host>();
    std::vector<std::uint64_t> resumedAt;

    std::uint64_t frame() { return run->clock().frame; }
};

TEST_F(RoutineFixture, RunsAtOnceUpToItsFirstWait) {
    bool began = false;
    // The flag is passed as a parameter because a coroutine keeps its parameters but not its
    // lambda's captures: the lambda is gone after this statement, while the routine may resume
    // much later.
    host.startRoutine([](bool& reached) -> Routine {
        reached = true;
        co_await platform::NextFrame{};
    }(began));
    EXPECT_TRUE(began);
}

// Frames after which a wait started before frame 1 has ended, at 60 frames per second.
struct WaitCase {
    const char* name;
    float timeScale;
    bool real;
    double seconds;
    std::uint64_t endsOnFrame;  // 0: never within the run
};

class Waits : public RoutineFixture, public testing::WithParamInterface<WaitCase> {};

// At 60 frames per second 1.5 seconds end on frame 90, and at half speed 1 second takes 120
// frames. A wait of zero still lasts until frame 1. Scaled time stands still at scale 0, so that
// wait leaves the result at 0, while real time runs on.
TEST_P(Waits, EndOnTheFrameTheirClockReachesTheTarget) {
    const WaitCase& c = GetParam();
    run->setTimeScale(c.timeScale);
    std::uint64_t ended = 0;
    host.startRoutine(
        [](RoutineFixture& f, const WaitCase& wait, std::uint64_t& endFrame) -> Routine {
            if (wait.real)
                co_await platform::WaitRealSeconds{wait.seconds};
            else
                co_await platform::WaitSeconds{wait.seconds};
            endFrame = f.frame();
        }(*this, c, ended));
    run.frames(200);
    EXPECT_EQ(ended, c.endsOnFrame);
}

INSTANTIATE_TEST_SUITE_P(Clocks, Waits,
                         testing::Values(WaitCase{"scaled", 1, false, 1.5, 90},
                                         WaitCase{"zero", 1, false, 0, 1},
                                         WaitCase{"halfSpeed", 0.5f, false, 1, 120},
                                         WaitCase{"stopped", 0, false, 0.1, 0},
                                         WaitCase{"real", 0, true, 1.5, 90},
                                         WaitCase{"realZero", 0, true, 0, 1}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(RoutineFixture, NextFrameNeverEndsInTheFrameItBegan) {
    run.frames(1);
    host.startRoutine([](RoutineFixture& f) -> Routine {
        for (int i = 0; i < 3; ++i) {
            co_await platform::NextFrame{};
            f.resumedAt.push_back(f.frame());
        }
    }(*this));
    run.frames(5);
    // Started between frames 1 and 2, it waits three times and is over on frame 4; the two further
    // frames add nothing.
    EXPECT_EQ(resumedAt, (std::vector<std::uint64_t>{2, 3, 4}));
}

TEST_F(RoutineFixture, WaitUntilChecksOnceAFrame) {
    bool open = false;
    host.startRoutine([](RoutineFixture& f, bool& gate) -> Routine {
        co_await platform::WaitUntil{[&gate] { return gate; }};
        f.resumedAt.push_back(f.frame());
    }(*this, open));
    run.frames(3);
    // Opened between frames 3 and 4, so the check on frame 4 is the first to see it.
    open = true;
    run.frames(3);
    EXPECT_EQ(resumedAt, (std::vector<std::uint64_t>{4}));
}

TEST_F(RoutineFixture, EndsWithItsObjectAndWhenStopped) {
    int steps = 0;
    auto counting = [](int& count) -> Routine {
        for (;;) {
            ++count;
            co_await platform::NextFrame{};
        }
    };
    platform::RoutineHandle handle = host.startRoutine(counting(steps));
    run.frames(2);
    // One step at the start, before any frame, and one in each of the two frames.
    EXPECT_EQ(steps, 3);
    handle.stop();
    run.frames(2);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(handle.running());

    host.startRoutine(counting(steps));
    // Only a request: the object lives through the next frame, so the routine steps once at its
    // start and once more there, from 3 to 5.
    run->destroy(host.gameObject());
    run.frames(3);
    EXPECT_EQ(steps, 5) << "resumed once more in the frame of the destroy request";
    EXPECT_EQ(run->routines().running(), 0u);
}

TEST_F(RoutineFixture, DelayedCallFiresOnceInScaledTime) {
    int calls = 0;
    host.callAfter(0.5f, [&] { ++calls; });
    run->setTimeScale(0);
    run.frames(60);
    EXPECT_EQ(calls, 0);
    run->setTimeScale(1);
    // Half a second is 30 frames. The 60 frames at scale 0 count for nothing, so the call is due
    // on the 30th frame after time runs again.
    run.frames(29);
    EXPECT_EQ(calls, 0);
    run.frames(1);
    EXPECT_EQ(calls, 1);
    run.frames(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(RoutineFixture, RoutineStartedByARoutineBeginsItsWaitsThen) {
    host.startRoutine([](RoutineFixture& f) -> Routine {
        co_await platform::NextFrame{};
        // Runs at once within frame 1, up to its wait. That wait must not end in the same frame,
        // although routines are just being resumed, so the second entry is 2.
        f.host.startRoutine([](RoutineFixture& started) -> Routine {
            started.resumedAt.push_back(started.frame());
            co_await platform::NextFrame{};
            started.resumedAt.push_back(started.frame());
        }(f));
    }(*this));
    run.frames(3);
    EXPECT_EQ(resumedAt, (std::vector<std::uint64_t>{1, 2}));
}

}  // namespace
