#pragma once
// The settings store: persistent integers by text key. A missing key reads as
// the default that the reader passes.

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace platform {

class SettingsStore {
  public:
    using WriteListener = std::function<void(std::string_view key, int value)>;

    virtual ~SettingsStore() = default;

    virtual int getInt(std::string_view key, int defaultValue) const = 0;
    virtual bool hasKey(std::string_view key) const = 0;
    // Durable when it returns; every write is told to the listener.
    void setInt(std::string_view key, int value);

    void setWriteListener(WriteListener listener) { listener_ = std::move(listener); }

  protected:
    virtual void write(std::string_view key, int value) = 0;

  private:
    WriteListener listener_;
};

// Keeps everything in memory: for tests and for the runner's --memory-store.
class MemoryStore final : public SettingsStore {
  public:
    int getInt(std::string_view key, int defaultValue) const override;
    bool hasKey(std::string_view key) const override;

  protected:
    void write(std::string_view key, int value) override;

  private:
    std::map<std::string, int, std::less<>> values_;
};

}  // namespace platform
