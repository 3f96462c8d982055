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
    // Touches nothing yet: the first event sent creates the file's folder when needed and
    // appends to what earlier runs wrote, so a player who never consents leaves no file. A
    // file that cannot be opened or written costs one developer error line; the events are
    // then dropped and the game goes on.
    DesktopAnalytics(std::filesystem::path file, DevLog& log);

    void logEvent(std::string_view name) override;

    // The file is open for the events to come.
    bool writing() const { return out_.is_open(); }

private:
    bool open();
    void fail(std::string_view what);

    std::filesystem::path file_;
    DevLog& log_;
    std::ofstream out_;
    bool failed_ = false;  // said once; no event is written any more
};

}  // namespace platform
