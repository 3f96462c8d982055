/*
 * Appends one JSON line per event to a file that is opened at the first event. logEvent goes
 * through open each time, which is cheap once the stream is open; the first failure, in opening or
 * writing, sets failed_, and from then on open turns every event away without another log line.
 */
#include "platform/desktop/desktop_analytics.h"

#include <time.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/dev_log.h"

namespace platform {
namespace {
std::string utcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The remainder is the part of the second that strftime cannot print: 1250 ms since the epoch
    // gives 250, written as .250Z.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis));
    return text;
}
}  // namespace

DesktopAnalytics::DesktopAnalytics(std::filesystem::path file, DevLog& log)
    : file_(std::move(file)), log_(log) {}

bool DesktopAnalytics::open() {
    if (out_.is_open())
        return true;
    // Without this check each later event would try the file again and log the same error.
    if (failed_)
        return false;
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (ec) {
        fail("cannot create its folder: " + ec.message());
        return false;
    }
    out_.open(file_, std::ios::out | std::ios::app);
    if (!out_.is_open()) {
        fail("cannot open it: " + std::generic_category().message(errno));
        return false;
    }
    return true;
}

void DesktopAnalytics::logEvent(std::string_view name) {
    if (!open())
        return;
    nlohmann::ordered_json line = {{"time", utcNow()}, {"name", name}};
    // A name that is not UTF-8 still makes a valid line rather than an exception.
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushed per event: the lines the developer wants most are the ones before a crash.
    out_.flush();
    // Tested after the flush, because a full disk may show only when the buffered line is really
    // written.
    if (!out_)
        fail("cannot write to it");
}

void DesktopAnalytics::fail(std::string_view what) {
    log_.error("analytics: file '" + file_.string() + "': " + std::string(what) +
               "; events are not written");
    failed_ = true;
    out_.close();
}

}  // namespace platform
