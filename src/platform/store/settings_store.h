#pragma once
// The settings store: persistent integers by text key. A missing key reads as
// the default that the reader passes.
//
// Writes land in batches: every write of a batch is stored, or none is, so an action of
// the game that changes several keys (a purchase, a finish) is never left half done on
// disk. A store that cannot take a batch reads as before and says why in the developer log.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class SettingsStore {
public:
    using WriteListener = std::function<void(std::string_view key, int value)>;
    using Writes = std::vector<std::pair<std::string, int>>;

    // Writes that are stored together or not at all, in the order they were set, and what
    // the game does once they are stored.
    class Batch {
    public:
        void setInt(std::string_view key, int value);
        // Runs after the batch is stored, in the order added; never when it is refused.
        void onStored(std::function<void()> then);

    private:
        friend class SettingsStore;
        Writes writes_;
        std::vector<std::function<void()>> stored_;
    };

    virtual ~SettingsStore() = default;

    virtual int getInt(std::string_view key, int defaultValue) const = 0;
    virtual bool hasKey(std::string_view key) const = 0;

    // Durable when it returns true. Then every write is told to the listener, in order,
    // with all of them in place, and the batch's onStored steps run. False: nothing changed.
    [[nodiscard]] bool commit(Batch& batch);
    // A batch of one write.
    bool setInt(std::string_view key, int value);

    void setWriteListener(WriteListener listener) { listener_ = std::move(listener); }

protected:
    // Makes every write durable and readable, or changes nothing and returns false.
    virtual bool writeAll(const Writes& writes) = 0;

private:
    WriteListener listener_;
};

// Keeps everything in memory: for tests, for the runner's --memory-store and for a run
// whose own store cannot be used.
class MemoryStore final : public SettingsStore {
public:
    int getInt(std::string_view key, int defaultValue) const override;
    bool hasKey(std::string_view key) const override;

protected:
    bool writeAll(const Writes& writes) override;

private:
    std::map<std::string, int, std::less<>> values_;
};

// A stored counter's value after a change: it stops at the ends of the int range instead
// of wrapping round.
int saturatedAdd(int value, long long change);

}  // namespace platform
