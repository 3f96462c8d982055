#include "services/crashlytics_init.h"

#include "platform/dev_log.h"
#include "platform/engine.h"

namespace starhop {

void CrashlyticsInit::onFirstFrame() {
    platform::CrashReporter& reporter = platform::engine().crash();
    platform::DevLog& log = platform::engine().log();
    // The continuation runs on the service's worker thread, possibly after this component
    // and its scene are gone: it holds only the service and the log, which outlive both.
    reporter.checkDependencies([&reporter, &log](const platform::DependencyStatus& status) {
        if (status.available())
            reporter.startReporting();
        else
            log.error("crash reporting: dependencies unresolved: " + status.text());
    });
}

}  // namespace starhop
