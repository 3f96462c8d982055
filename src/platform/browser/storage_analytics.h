#pragma once
// Analytics in a browser: the desktop's JSON lines {"time", "name"} (time ISO-8601 UTC),
// kept in the local-storage entry "starhop.analytics", where the developer reads what a
// session sent (for example from the browser's console). Each event is stored before
// logEvent returns; when the browser refuses, one developer error line says so and later
// events are dropped.

#include <string_view>

#include "platform/services/analytics_service.h"

namespace platform {
class DevLog;
}

namespace platform::browser {

inline constexpr std::string_view kAnalyticsEntry = "starhop.analytics";

class StorageAnalytics final : public AnalyticsService {
public:
    explicit StorageAnalytics(DevLog& log) : log_(log) {}

    void logEvent(std::string_view name) override;

private:
    DevLog& log_;
    bool writing_ = true;
};

}  // namespace platform::browser
