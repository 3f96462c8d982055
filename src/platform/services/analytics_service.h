#pragma once
// The analytics service: where the game's events go. An event is a name only.

#include <string>
#include <string_view>
#include <vector>

#include "platform/kept_records.h"

namespace platform {

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    // The service's own failures never reach the caller.
    virtual void logEvent(std::string_view name) = 0;

    // Drops every event: for runs that were given no service.
    static AnalyticsService& none();
};

// Remembers the events lately sent, oldest first (at least the newest kKeptRecords): for
// tests and headless runs.
class MemoryAnalytics final : public AnalyticsService {
public:
    std::vector<std::string> events;

    void logEvent(std::string_view name) override {
        events.emplace_back(name);
        keepNewest(events);
    }
};

}  // namespace platform
