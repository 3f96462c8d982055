#pragma once
// The one outer loop of every run: the runner's, the screenshot's, the window's and the
// page's. It paces the frames, stands the game still, music included, while the screen is
// away and goes on where it stood, and turns a close of the screen into an orderly quit
// (every component hears it). A platform brings only its clock and its events.

#include <optional>

#include "app/options.h"

namespace starhop::app {

class Session;

// A frame after a stall (a dragged window, a busy phone, a debugger) counts as this much at
// most, so that the race does not leap.
inline constexpr double kLongestFrame = 0.1;

// What the platform's events have said about its screen since the last look.
struct ScreenEvents {
    bool closed = false;  // the player closed the window or the page
    bool away = false;    // it lost the focus, or is minimised or hidden
};

// What a platform brings to the loop. The defaults are a run without a screen at the fixed
// frame rate.
class RunPlatform {
public:
    virtual ~RunPlatform() = default;
    // The platform's clock in seconds. None: each frame lasts 1 / --fps of virtual time,
    // as fast as the machine allows (the runner, the screenshot).
    virtual std::optional<double> now() { return std::nullopt; }
    // Waits until the clock reads `seconds`; a platform that paces its frames itself (the
    // page's animation frames) returns at once.
    virtual void sleepUntil(double /*seconds*/) {}
    // Takes in what happened since the last call; the player's input waits in the screen
    // for the frame's input step.
    virtual ScreenEvents takeEvents() { return {}; }
    // While the screen is away: waits for its events where the platform can (the window),
    // or returns at once where it turns the loop again by itself (the page).
    virtual void waitWhileAway() {}
};

class RunLoop {
public:
    // The session, the options and the platform must outlive the loop.
    RunLoop(Session& session, const Options& options, RunPlatform& platform);

    // One turn: a frame, or a look at a screen that is away. False once the run has ended:
    // a quit, the races, --frames or --seconds asked for, a close, or a scene that failed.
    bool turn();
    // Turns until the run has ended; the program's exit code.
    int run();
    // 0 when the run ended as asked, 1 when a scene failed to load.
    int exitCode() const { return exitCode_; }
    long frames() const { return frames_; }

    // The game and its music stand still from now on, until the screen is back: at once,
    // for a page that gets no more turns while it is hidden.
    void standStill();
    bool standing() const { return standing_; }

private:
    bool limitReached() const;
    bool end(int exitCode);

    Session& session_;
    const Options& options_;
    RunPlatform& platform_;
    bool realTime_ = false;  // the platform has a clock
    double last_ = 0;        // the platform's clock at the last frame's start
    long frames_ = 0;
    int exitCode_ = 0;
    bool standing_ = false;
    bool ended_ = false;
};

}  // namespace starhop::app
