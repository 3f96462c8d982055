#include "platform/store/settings_store.h"

namespace platform {

void SettingsStore::setInt(std::string_view key, int value) {
    // Listeners read the store back, so they must see the value already in place.
    write(key, value);
    if (listener_) {
        listener_(key, value);
    }
}

int MemoryStore::getInt(std::string_view key, int defaultValue) const {
    const auto found = values_.find(key);
    return found == values_.end() ? defaultValue : found->second;
}

bool MemoryStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void MemoryStore::write(std::string_view key, int value) {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        values_.emplace(std::string(key), value);
    } else {
        found->second = value;
    }
}

}  // namespace platform
