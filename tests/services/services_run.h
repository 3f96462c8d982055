#pragma once
// A whole program run whose engine also holds an analytics service that remembers its
// events and a crash reporter whose checks end as the test says.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/scripted_crash_reporter.h"
#include "platform/services/analytics_service.h"
#include "support/test_engine.h"

namespace starhop::testing {

struct ServicesRun : testing_support::TestEngine {
    platform::MemoryAnalytics analytics;
    platform::ScriptedCrashReporter crash;

    explicit ServicesRun(const std::vector<std::pair<std::string, int>>& stored = {},
                         bool traced = true)
        : TestEngine(stored, traced) {
        useCrashReporter(crash);
    }
    // The engine goes first: nothing of the run may reach the services after them.
    ~ServicesRun() { engine.reset(); }

    // Starts the run again with another crash reporter, which must outlive it.
    void useCrashReporter(platform::CrashReporter& reporter) {
        platform::EngineServices services = ownServices();
        services.backend.analytics = &analytics;
        services.backend.crash = &reporter;
        restart(services);
    }
};

}  // namespace starhop::testing
