#pragma once
// Where a run ends and how long its frames last: one answer for the headless runner, the
// screenshot, the window and the page. A run at the fixed frame rate counts its frames; a
// run played in real time reads its clock.

#include <optional>

#include "app/options.h"

namespace platform {
struct Clock;
}

namespace starhop::app {

// A frame after a stall (a dragged window, a busy phone, a debugger) counts as this much
// at most, so the race does not leap.
inline constexpr double kLongestFrame = 0.1;

// The real seconds that a frame played in real time counts for.
double playedFrameSeconds(double elapsed);

// The frames that --frames or --seconds ask of a run at the fixed frame rate; none when
// neither is given.
std::optional<long> fixedRateFrameLimit(const Options& options);

// Whether a run played in real time has done what --frames or --seconds asked.
bool playedRunLimitReached(const Options& options, long framesRun, const platform::Clock& clock);

}  // namespace starhop::app
