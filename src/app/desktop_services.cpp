/*
 * Chooses the desktop's services for a run: an SQLite settings store, analytics and crash reports
 * in the state directory, the device and the web service. Trouble with the disk does not stop the
 * game: a store that does not open is replaced by one in memory, and a missing state directory
 * leaves the records out. The player learns of store trouble through a notice key, the developer
 * through the log.
 */
#include "app/run_services.h"

#include <filesystem>
#include <string>
#include <string_view>

#include "app/window_module.h"
#include "platform/desktop/curl_web_service.h"
#include "platform/desktop/desktop_analytics.h"
#include "platform/desktop/desktop_crash_reporter.h"
#include "platform/desktop/desktop_device.h"
#include "platform/desktop/sqlite_store.h"
#include "platform/desktop/state_directory.h"
#include "platform/dev_log.h"

namespace starhop::app {

platform::Loaded<RunStore> openRunStore(const Options& options, platform::DevLog& log) {
    // Tested first, so neither the named path nor the default one is looked at for a memory run.
    if (options.memoryStore)
        return RunStore::of(std::make_unique<platform::MemoryStore>());
    std::filesystem::path path = options.storePath ? std::filesystem::path(*options.storePath)
                                                   : platform::defaultStorePath();
    // Filled in by open and read on both outcomes: for a broken file moved aside when the store
    // opened, and for the cause when it did not.
    platform::SqliteStore::Findings found;
    auto store = platform::SqliteStore::open(path, log, &found);
    if (store) {
        // The store works in this branch, yet the notice may still be set: the player's old
        // settings went away with the moved file.
        RunStore opened = RunStore::of(std::move(*store));
        // The developer log has said where the broken file went.
        if (!found.movedAside.empty())
            opened.noticeKey = store_notice::kMovedAside;
        return opened;
    }
    // The more exact causes come first: in use, then written by a newer version, and the general
    // "cannot save" for the rest.
    return playOnMemoryStore(log, store.error(),
                             found.inUse   ? store_notice::kInUse
                             : found.newer ? store_notice::kNewerVersion
                                           : store_notice::kCannotSave);
}

RunRecords openRunRecords(const Options& options, platform::DevLog& log) {
    RunRecords records;
    // A memory run must write nothing to disk, so no state directory is even looked up.
    if (options.memoryStore)
        return records;
    if (std::optional<std::filesystem::path> state = platform::stateDirectory()) {
        // Both records live under the one directory found, each at the place its own helper
        // derives from it.
        records.analytics =
            std::make_unique<platform::DesktopAnalytics>(platform::analyticsFile(*state), log);
        records.crash =
            std::make_unique<platform::DesktopCrashReporter>(platform::crashDirectory(*state), log);
    } else {
        log.error(
            "state directory: neither XDG_STATE_HOME nor HOME is an absolute path; "
            "no analytics file, no crash reports");
    }
    return records;
}

std::unique_ptr<platform::DeviceServices> openRunDevice(platform::DeviceServices& runDevice,
                                                        platform::DevLog& log) {
    // Built around the run's own device services, which are passed by reference and stay the
    // caller's.
    return std::make_unique<platform::DesktopDevice>(runDevice, log);
}

std::unique_ptr<platform::WebService> openRunWeb(const platform::Assets& assets,
                                                 const std::optional<std::string>& promoUrl) {
    auto web = platform::openRunWebService(assets, promoUrl);
    // A picture the window could not draw fails as its download: the offer keeps its own.
    // The window's decoder is loaded with the window module at the first picture.
    web->decodePicturesWith([](std::string_view bytes) -> std::string {
        // Asks for the module at each picture and not when the service is set up, so a run without
        // pictures does not need it. If the module does not load, its error becomes the picture's
        // error, and the picture counts as one that cannot be drawn.
        const platform::Loaded<const WindowModule*>& window = windowModule();
        return window ? (*window)->pictureDecodeError(bytes) : window.error();
    });
    return web;
}

}  // namespace starhop::app
