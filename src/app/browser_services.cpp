/*
 * Builds the run's services on what the browser offers: the settings store, the keepers of
 * analytics and crash reports, the device and the web service. Each function hands ownership to
 * its caller. A run on a memory store also gets neither analytics nor crash reporter.
 */
#include "app/run_services.h"

#include "platform/browser/browser_device.h"
#include "platform/browser/fetch_web_service.h"
#include "platform/browser/local_storage_store.h"
#include "platform/browser/storage_analytics.h"
#include "platform/browser/storage_crash_reporter.h"

namespace starhop::app {

platform::Loaded<RunStore> openRunStore(const Options& options, platform::DevLog& log) {
    // Tested before the memory store, so a named path is refused whatever else was asked for.
    if (options.storePath)
        return platform::Refused{
            "--store: the browser keeps the settings in the page's local storage"};
    if (options.memoryStore)
        return RunStore::of(std::make_unique<platform::MemoryStore>());
    auto store = platform::browser::LocalStorageStore::open(log);
    if (store)
        return RunStore::of(std::move(*store));
    // A store that does not open does not end the run: the game goes on in memory, with the error
    // passed to the log and a notice key that says why.
    return playOnMemoryStore(log, store.error(), store_notice::kCannotSave);
}

RunRecords openRunRecords(const Options& options, platform::DevLog& log) {
    RunRecords records;
    // Leaves both records as RunRecords starts them, so the run keeps nothing beyond its own
    // memory.
    if (options.memoryStore)
        return records;
    records.analytics = std::make_unique<platform::browser::StorageAnalytics>(log);
    records.crash = std::make_unique<platform::browser::StorageCrashReporter>(log);
    return records;
}

std::unique_ptr<platform::DeviceServices> openRunDevice(platform::DeviceServices& runDevice,
                                                        platform::DevLog& log) {
    return std::make_unique<platform::browser::BrowserDevice>(runDevice, log);
}

std::unique_ptr<platform::WebService> openRunWeb(const platform::Assets& assets,
                                                 const std::optional<std::string>& promoUrl) {
    return platform::browser::openRunWebService(assets, promoUrl);
}

}  // namespace starhop::app
