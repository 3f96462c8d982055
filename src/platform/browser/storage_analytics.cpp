#include "platform/browser/storage_analytics.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/browser/local_storage.h"
#include "platform/dev_log.h"

namespace {

// clang-format off
EM_JS(char*, js_utc_now, (), {
    return allocateUTF8(new Date().toISOString());
});
// clang-format on

std::string utcNow() {
    char* text = js_utc_now();
    std::string out(text);
    std::free(text);
    return out;
}

}  // namespace

namespace platform::browser {

void StorageAnalytics::logEvent(std::string_view name) {
    if (!writing_)
        return;
    nlohmann::ordered_json line = {{"time", utcNow()}, {"name", name}};
    std::string lines = storageRead(kAnalyticsEntry).value_or("");
    // A name that is not UTF-8 still makes a valid line rather than an exception.
    lines += line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    lines += '\n';
    if (!storageWrite(kAnalyticsEntry, lines)) {
        log_.error("analytics: the browser refused to keep \"" + std::string(kAnalyticsEntry) +
                   "\"; events are not written");
        writing_ = false;
    }
}

}  // namespace platform::browser
