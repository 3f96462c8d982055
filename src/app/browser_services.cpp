#include "app/run_services.h"

#include "platform/browser/browser_device.h"
#include "platform/browser/fetch_web_service.h"
#include "platform/browser/local_storage_store.h"
#include "platform/browser/storage_analytics.h"
#include "platform/browser/storage_crash_reporter.h"

namespace starhop::app {

std::unique_ptr<platform::SettingsStore> openRunStore(const Options& options, platform::DevLog& log,
                                                      std::string& error) {
    if (options.storePath) {
        error = "--store: the browser keeps the settings in the page's local storage";
        return nullptr;
    }
    if (options.memoryStore)
        return std::make_unique<platform::MemoryStore>();
    return platform::browser::LocalStorageStore::open(log);
}

RunRecords openRunRecords(const Options& options, platform::DevLog& log) {
    RunRecords records;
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
