/*
 * Steps a session by one fixed virtual time per frame until the frame limit, the session's own end
 * or a failed frame; the steady clock only measures the loop for the --frame-time line.
 */
#include "app/runner.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>

#include "app/run_limit.h"
#include "app/session.h"

namespace starhop::app {

int runHeadless(const Options& options) {
    int exitCode = 0;
    std::unique_ptr<Session> session = Session::start(options, {}, exitCode);
    if (!session)
        return exitCode;
    const double frameSeconds = 1.0 / options.fps;
    const std::optional<long> frameLimit = fixedRateFrameLimit(options);
    const auto began = std::chrono::steady_clock::now();
    long frames = 0;
    // A limit of 0 runs no frame; without a limit the run lasts until a quit or the --races count.
    for (; (!frameLimit || frames < *frameLimit) && !session->finished(); ++frames)
        if (!session->runFrame(frameSeconds))
            return 1;
    if (options.frameTime)
        std::cerr << frameTimeLine(frames, std::chrono::steady_clock::now() - began) << "\n";
    return 0;
}

std::string frameTimeLine(long frames, std::chrono::steady_clock::duration took) {
    const double ms = std::chrono::duration<double, std::milli>(took).count();
    char line[120];
    // 60 ms over 120 frames prints 500.000 us a frame; no frames print 0 rather than divide by
    // zero.
    std::snprintf(line, sizeof line, "starhop: %ld frames took %.3f ms, %.3f us a frame", frames,
                  ms, frames > 0 ? ms * 1000 / static_cast<double>(frames) : 0.0);
    return line;
}

}  // namespace starhop::app
