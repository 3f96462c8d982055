/*
 * Turns --frames and --seconds into the end of a run, --frames winning when both are given, and
 * bounds a real-time frame's length.
 */
#include "app/run_limit.h"

#include <algorithm>
#include <cmath>

#include "platform/clock.h"

namespace starhop::app {

double playedFrameSeconds(double elapsed) {
    return std::clamp(elapsed, 0.0, kLongestFrame);
}

std::optional<long> fixedRateFrameLimit(const Options& options) {
    if (options.frames)
        return *options.frames;
    // Half a second at 60 fps gives 30 frames, 0.51 gives 31; the 1e-9 keeps rounding just above a
    // whole number from adding a frame.
    if (options.seconds)
        return static_cast<long>(std::ceil(*options.seconds * options.fps - 1e-9));
    return std::nullopt;
}

bool playedRunLimitReached(const Options& options, long framesRun, const platform::Clock& clock) {
    if (options.frames)
        return framesRun >= *options.frames;
    if (options.seconds)
        return clock.realTime + platform::kClockTolerance >= *options.seconds;
    return false;
}

}  // namespace starhop::app
