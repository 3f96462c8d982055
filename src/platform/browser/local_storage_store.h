#pragma once
// The settings store of the game in a browser: each setting is one local-storage entry
// "starhop.settings.<key>" holding the integer as decimal text, so a reload keeps coins,
// the chosen skin and the lesson's end. Everything is read once when the store opens;
// every batch reaches local storage, whole or not at all, before its commit returns. An entry that
// holds no 32-bit integer (edited by hand, say) reads as its default, with one developer-log line.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/loaded.h"
#include "platform/store/settings_store.h"

namespace platform {
class DevLog;
}

namespace platform::browser {

inline constexpr std::string_view kSettingsPrefix = "starhop.settings.";

class LocalStorageStore final : public SettingsStore {
public:
    // Refused, with the reason, when the browser takes no entry at all. `log` must
    // outlive the store: a refused write is reported there.
    static Loaded<std::unique_ptr<LocalStorageStore>> open(DevLog& log);

    int getInt(std::string_view key, int defaultValue) const override;
    bool hasKey(std::string_view key) const override;

protected:
    bool writeAll(const Writes& writes) override;

private:
    explicit LocalStorageStore(DevLog& log) : log_(log) {}

    DevLog& log_;
    std::map<std::string, int, std::less<>> values_;
};

}  // namespace platform::browser
