#pragma once
// The two clocks of the frame loop. Scaled time is real time times the time scale; every
// motion of the race runs on it. Real time goes on at any time scale.

#include <cstdint>

namespace platform {

struct Clock {
    std::uint64_t frame = 0;  // frames begun since the program started; 0 before the first
    double realTime = 0;      // seconds since the start
    double scaledTime = 0;
    float realDelta = 0;  // the duration of the current frame
    float scaledDelta = 0;
    float timeScale = 1;
};

// A wait in seconds ends when its clock is within this of the target, so that a wait of
// 1.5 s ends on frame 90 at 60 frames per second despite the rounding of the sum, and a
// delay authored as the float 2.2 ends on frame 132. Far below any frame's length.
constexpr double kClockTolerance = 1e-5;

}  // namespace platform
