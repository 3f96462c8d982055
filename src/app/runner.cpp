#include "app/runner.h"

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
    for (long frame = 0; (!frameLimit || frame < *frameLimit) && !session->finished(); ++frame)
        if (!session->runFrame(frameSeconds))
            return 1;
    return 0;
}

}  // namespace starhop::app
