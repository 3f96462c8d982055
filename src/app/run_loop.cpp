#include "app/run_loop.h"

#include <algorithm>
#include <cmath>

#include "app/session.h"
#include "platform/audio/sound_output.h"
#include "platform/clock.h"
#include "platform/engine.h"

namespace starhop::app {
namespace {

// The frames that --frames or --seconds ask of a run at the fixed frame rate; none when
// neither is given.
std::optional<long> fixedRateFrameLimit(const Options& options) {
    if (options.frames)
        return *options.frames;
    if (options.seconds)
        return static_cast<long>(std::ceil(*options.seconds * options.fps - 1e-9));
    return std::nullopt;
}

}  // namespace

RunLoop::RunLoop(Session& session, const Options& options, RunPlatform& platform)
    : session_(session), options_(options), platform_(platform) {
    if (const std::optional<double> now = platform_.now()) {
        realTime_ = true;
        last_ = *now;
    }
}

int RunLoop::run() {
    while (turn()) {
    }
    return exitCode_;
}

// A run at the fixed frame rate counts its frames; a run played in real time reads its
// clock.
bool RunLoop::limitReached() const {
    if (!realTime_) {
        const std::optional<long> limit = fixedRateFrameLimit(options_);
        return limit && frames_ >= *limit;
    }
    if (options_.frames)
        return frames_ >= *options_.frames;
    if (options_.seconds)
        return session_.engine().clock().realTime + platform::kClockTolerance >= *options_.seconds;
    return false;
}

bool RunLoop::end(int exitCode) {
    exitCode_ = exitCode;
    ended_ = true;
    return false;
}

void RunLoop::standStill() {
    if (standing_)
        return;
    standing_ = true;
    session_.engine().sound().setPaused(true);
}

bool RunLoop::turn() {
    if (ended_)
        return false;
    if (session_.finished() || limitReached())
        return end(0);
    const ScreenEvents events = platform_.takeEvents();
    platform::Engine& engine = session_.engine();
    if (events.closed) {
        // Closing the window is an orderly quit: every component hears it.
        engine.quit();
        return end(session_.runFrame(0) ? 0 : 1);
    }
    if (events.away) {
        standStill();
        platform_.waitWhileAway();
        return true;
    }
    const std::optional<double> now = platform_.now();
    if (standing_) {
        // The game goes on where it stood: the time away is no frame's.
        standing_ = false;
        engine.sound().setPaused(false);
        last_ = now.value_or(last_);
    }
    double delta = 1.0 / options_.fps;
    if (now) {
        delta = std::clamp(*now - last_, 0.0, kLongestFrame);
        last_ = *now;
    }
    if (!session_.runFrame(delta))
        return end(1);
    ++frames_;
    // --fps caps the frame rate of a run played in real time.
    if (now)
        platform_.sleepUntil(*now + 1.0 / options_.fps);
    return true;
}

}  // namespace starhop::app
