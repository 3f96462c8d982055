#pragma once
// Analytics on a desktop: each event becomes one JSON line {"time", "name"} appended to a
// file, where the developer can read what a session sent. Time is ISO-8601 UTC.

#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/services/analytics_service.h"

namespace platform {

class DevLog;

class DesktopAnalytics final : public AnalyticsService {
public:
    // Creates the file's folder when needed and appends to what earlier runs wrote. A file
    // that cannot be opened or written costs one developer error line; the events are then
    // dropped and the game goes on.
    DesktopAnalytics(std::filesystem::path file, DevLog& log);

    void logEvent(std::string_view name) override;

    bool writing() const { return out_.is_open(); }

private:
    void fail(std::string_view what);

    std::filesystem::path file_;
    DevLog& log_;
    std::ofstream out_;
};

}  // namespace platform
