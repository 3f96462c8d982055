#include "platform/browser/local_storage_store.h"

#include <charconv>
#include <optional>

#include "platform/browser/local_storage.h"
#include "platform/dev_log.h"

namespace platform::browser {
namespace {

std::optional<int> integerIn(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

}  // namespace

std::unique_ptr<LocalStorageStore> LocalStorageStore::open(DevLog& log) {
    std::unique_ptr<LocalStorageStore> store(new LocalStorageStore(log));
    for (const std::string& entry : storageKeys(kSettingsPrefix)) {
        const std::optional<std::string> text = storageRead(entry);
        const std::string key = entry.substr(kSettingsPrefix.size());
        if (const std::optional<int> value = text ? integerIn(*text) : std::nullopt)
            store->values_.insert_or_assign(key, *value);
        else
            log.error("settings store: local storage entry \"" + entry +
                      "\" holds no 32-bit integer; it reads as its default");
    }
    return store;
}

int LocalStorageStore::getInt(std::string_view key, int defaultValue) const {
    const auto found = values_.find(key);
    return found == values_.end() ? defaultValue : found->second;
}

bool LocalStorageStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void LocalStorageStore::write(std::string_view key, int value) {
    std::string entry(kSettingsPrefix);
    entry += key;
    if (!storageWrite(entry, std::to_string(value)))
        log_.error("settings store: the browser refused to keep \"" + entry +
                   "\"; the value holds until the page is closed");
    // The game goes on with what it asked for, whether or not the browser took it.
    values_.insert_or_assign(std::string(key), value);
}

}  // namespace platform::browser
