/*
 * Keeps the settings in a map in memory that mirrors the page's local storage. open proves that
 * storage takes a write, then fills the map from the entries under the settings prefix; getInt and
 * hasKey read only the map. writeAll goes to storage first and changes the map only once each
 * entry has been taken.
 */
#include "platform/browser/local_storage_store.h"

#include <charconv>
#include <optional>
#include <utility>
#include <vector>

#include "platform/browser/local_storage.h"
#include "platform/dev_log.h"

namespace platform::browser {
namespace {

// The whole text must be the number: "12" gives 12, while "12px", " 5", "+5", an empty text and a
// value beyond int all give none.
std::optional<int> integerIn(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

}  // namespace

Loaded<std::unique_ptr<LocalStorageStore>> LocalStorageStore::open(DevLog& log) {
    // A private window may keep no local storage, or a full one refuse every entry: better
    // known now than at the first purchase.
    const std::string probe = std::string(kStoragePrefix) + "store-probe";
    if (!storageWrite(probe, "1"))
        return Refused{"settings store: the browser keeps no local storage for this page"};
    // The probe's key lies outside kSettingsPrefix, so it could not be taken for a setting by the
    // loop below.
    storageRemove(probe);
    // The constructor is private, which rules out make_unique.
    std::unique_ptr<LocalStorageStore> store(new LocalStorageStore(log));
    for (const std::string& entry : storageKeys(kSettingsPrefix)) {
        const std::optional<std::string> text = storageRead(entry);
        const std::string key = entry.substr(kSettingsPrefix.size());
        // An entry that does not parse stays in storage as it is and is merely left out of the
        // map, so hasKey says false for it.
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

bool LocalStorageStore::writeAll(const Writes& writes) {
    // Local storage takes one entry at a time; when the browser refuses one, the entries
    // already written get back what they held, so the batch leaves nothing behind.
    std::vector<std::pair<std::string, std::optional<std::string>>> before;
    for (const auto& [key, value] : writes) {
        std::string entry(kSettingsPrefix);
        entry += key;
        // The old text has to be read before the write replaces it; none means the entry did not
        // exist and an undo removes it.
        std::optional<std::string> held = storageRead(entry);
        if (!storageWrite(entry, std::to_string(value))) {
            // Undoing from the last to the first lets the oldest text win should a key come twice:
            // 5 overwritten by 7 and then 9 goes back to 7, then to 5.
            for (auto undo = before.rbegin(); undo != before.rend(); ++undo) {
                if (undo->second)
                    storageWrite(undo->first, *undo->second);
                else
                    storageRemove(undo->first);
            }
            log_.error("settings store: the browser refused to keep \"" + entry +
                       "\"; nothing of this change was kept");
            return false;
        }
        before.emplace_back(std::move(entry), std::move(held));
    }
    // Reached only when storage took the whole batch, so getInt does not show a value from a
    // refused one.
    for (const auto& [key, value] : writes)
        values_.insert_or_assign(key, value);
    return true;
}

}  // namespace platform::browser
