#pragma once
// The services of a run that reach the machine it runs on: on the desktop the settings
// file, the analytics file and crash reports under the state directory, and libcurl; in the
// browser local storage and fetch. One of desktop_services.cpp and browser_services.cpp is
// built, by the platform the build is for; the session around them is the same.

#include <memory>
#include <optional>
#include <string>

#include "app/options.h"
#include "platform/device.h"
#include "platform/loaded.h"
#include "platform/net/web_service.h"
#include "platform/services/analytics_service.h"
#include "platform/services/crash_reporter.h"
#include "platform/store/settings_store.h"

namespace platform {
class Assets;
class DevLog;
}  // namespace platform

namespace starhop::app {

struct RunRecords {
    std::unique_ptr<platform::AnalyticsService> analytics;  // none: kept in memory
    std::unique_ptr<platform::CrashReporter> crash;         // none: no crash reports
};

// The text table's keys of what the player is told, once, about the store of the run.
namespace store_notice {
inline constexpr const char* kInUse = "StoreInUse";  // another copy of the game holds it
inline constexpr const char* kCannotSave = "StoreCannotSave";
inline constexpr const char* kNewerVersion = "StoreFromNewerVersion";
inline constexpr const char* kMovedAside = "StoreMovedAside";  // broken, kept, started afresh
}  // namespace store_notice

// The run's settings store, and what the player is to be told about it.
struct RunStore {
    std::unique_ptr<platform::SettingsStore> store;
    // For the player, once, in their language: the key of a store_notice text, or empty.
    std::string noticeKey;

    static RunStore of(std::unique_ptr<platform::SettingsStore> store) {
        RunStore opened;
        opened.store = std::move(store);
        return opened;
    }
};

// The store that the options name, or the player's own; refused when the options ask for a
// store that this platform has not. One that cannot be used (or that another copy of the
// game holds, or a newer version of the game wrote) is left untouched: the run then plays
// on a memory store, the developer log says why and the notice tells the player that
// nothing will be kept. A broken one that was moved aside is told of too.
platform::Loaded<RunStore> openRunStore(const Options& options, platform::DevLog& log);

// The run's store when its own cannot be used, `why` being the store's message and
// `noticeKey` what the player is told.
RunStore playOnMemoryStore(platform::DevLog& log, const std::string& why, const char* noticeKey);

// Where events and crash reports go; a run on a memory store leaves nothing behind.
RunRecords openRunRecords(const Options& options, platform::DevLog& log);

// The device of a run that a person plays: around the run's own, it opens links as the
// platform does.
std::unique_ptr<platform::DeviceServices> openRunDevice(platform::DeviceServices& runDevice,
                                                        platform::DevLog& log);

// Configured by the assets' web.json, with --promo-url over the file's address. A bad file
// is refused with a SceneError.
std::unique_ptr<platform::WebService> openRunWeb(const platform::Assets& assets,
                                                 const std::optional<std::string>& promoUrl);

}  // namespace starhop::app
