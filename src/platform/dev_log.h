#pragma once
// The developer log: diagnostic lines for the developer, never shown to the player.
// Lines go to stderr and to whoever listens (the runner's trace). Any thread may write:
// the crash reporter's worker does.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace spdlog {
class logger;
}

namespace platform {

enum class LogLevel { Info, Error };

class DevLog {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    // Whether stderr gets colour is decided here, from whether it is a terminal now.
    DevLog();

    // The text is written as it stands; braces in it are not a format.
    void info(std::string_view text);
    void error(std::string_view text);

    // One listener at a time; the runner sets it to mirror lines into its trace. It hears
    // one line at a time, on the writer's thread, and must not write to this log itself.
    void setListener(Listener listener);
    // Tests and the runner may silence stderr; the listener still hears every line.
    void setEchoToStderr(bool echo);

private:
    void write(LogLevel level, std::string_view text);

    std::mutex mutex_;  // guards the two settings and keeps lines whole and in one order
    Listener listener_;
    bool echo_ = true;
    std::shared_ptr<spdlog::logger> stderr_;
};

}  // namespace platform
