#include "platform/store/settings_store.h"

#include <algorithm>
#include <climits>

namespace platform {

void SettingsStore::Batch::setInt(std::string_view key, int value) {
    writes_.emplace_back(std::string(key), value);
}

void SettingsStore::Batch::onStored(std::function<void()> then) {
    stored_.push_back(std::move(then));
}

bool SettingsStore::commit(Batch& batch) {
    if (!batch.writes_.empty() && !writeAll(batch.writes_))
        return false;
    // Listeners read the store back, so they must see every value already in place.
    if (listener_) {
        for (const auto& [key, value] : batch.writes_)
            listener_(key, value);
    }
    for (const auto& then : batch.stored_)
        then();
    return true;
}

bool SettingsStore::setInt(std::string_view key, int value) {
    Batch one;
    one.setInt(key, value);
    return commit(one);
}

int MemoryStore::getInt(std::string_view key, int defaultValue) const {
    const auto found = values_.find(key);
    return found == values_.end() ? defaultValue : found->second;
}

bool MemoryStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

bool MemoryStore::writeAll(const Writes& writes) {
    for (const auto& [key, value] : writes)
        values_.insert_or_assign(key, value);
    return true;
}

int saturatedAdd(int value, long long change) {
    // A change is at most an int's worth either way, so the sum itself cannot overflow.
    return static_cast<int>(std::clamp<long long>(value + change, INT_MIN, INT_MAX));
}

}  // namespace platform
