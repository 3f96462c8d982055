#include "platform/dev_log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace platform {

DevLog::DevLog() {
    // Not registered with spdlog: several logs (one per test, say) may live at once, and
    // the colour sink already serialises its writes to stderr across all of them.
    auto sink =
        std::make_shared<spdlog::sinks::stderr_color_sink_mt>(spdlog::color_mode::automatic);
    stderr_ = std::make_shared<spdlog::logger>("dev", std::move(sink));
    stderr_->set_pattern("%^[%l]%$ %v");
    stderr_->set_level(spdlog::level::info);
    // A line the developer needs is most often the last one before a crash.
    stderr_->flush_on(spdlog::level::info);
}

void DevLog::info(std::string_view text) {
    write(LogLevel::Info, text);
}

void DevLog::error(std::string_view text) {
    write(LogLevel::Error, text);
}

void DevLog::setListener(Listener listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

void DevLog::setEchoToStderr(bool echo) {
    std::lock_guard lock(mutex_);
    echo_ = echo;
}

void DevLog::write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    if (echo_) {
        const auto spdLevel = level == LogLevel::Error ? spdlog::level::err : spdlog::level::info;
        stderr_->log(spdLevel, spdlog::string_view_t(text.data(), text.size()));
    }
    if (listener_) {
        listener_(level, text);
    }
}

}  // namespace platform
