#include "app/runner.h"

#include <cmath>
#include <memory>

#include "app/session.h"

namespace starhop::app {

int runHeadless(const Options& options) {
    int exitCode = 0;
    std::unique_ptr<Session> session = Session::open(options, nullptr, exitCode);
    if (!session)
        return exitCode;
    if (int code = session->start())
        return code;
    const double frameSeconds = 1.0 / options.fps;
    long frameLimit = -1;
    if (options.frames)
        frameLimit = *options.frames;
    if (options.seconds)
        frameLimit = static_cast<long>(std::ceil(*options.seconds * options.fps - 1e-9));
    for (long frame = 0; (frameLimit < 0 || frame < frameLimit) && !session->finished(); ++frame)
        if (!session->runFrame(frameSeconds))
            return 1;
    return 0;
}

}  // namespace starhop::app
