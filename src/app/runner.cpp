/*
 * Plays a whole session with no screen attached and hands back its exit code. The session is
 * started first; a loop over a platform that has no clock then turns it until it ends, and a
 * timing line follows on stderr only when asked for and only after an exit code of 0.
 */
#include "app/runner.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>

#include "app/run_loop.h"
#include "app/session.h"

namespace starhop::app {

int runHeadless(const Options& options) {
    int startCode = 0;
    std::unique_ptr<Session> session = Session::start(options, {}, startCode);
    if (!session)
        return startCode;
    // No screen: frames at the fixed frame rate, as fast as the machine allows.
    RunPlatform headless;
    RunLoop loop(*session, options, headless);
    // Read after the session has started, so the time its start took is not counted.
    const auto began = std::chrono::steady_clock::now();
    const int exitCode = loop.run();
    if (exitCode == 0 && options.frameTime)
        std::cerr << frameTimeLine(loop.frames(), std::chrono::steady_clock::now() - began) << "\n";
    return exitCode;
}

std::string frameTimeLine(long frames, std::chrono::steady_clock::duration took) {
    const double ms = std::chrono::duration<double, std::milli>(took).count();
    char line[120];
    // 120 frames in 60 ms give 500.000 us a frame; a run that ended before its first frame gives
    // 0.000 instead of dividing by zero.
    std::snprintf(line, sizeof line, "starhop: %ld frames took %.3f ms, %.3f us a frame", frames,
                  ms, frames > 0 ? ms * 1000 / static_cast<double>(frames) : 0.0);
    return line;
}

}  // namespace starhop::app
