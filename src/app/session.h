#pragma once
// One program run, headless, in the window or for a screenshot: the settings store, trace,
// script, random sources, device, ads, web requests, analytics and crash reports that the
// options ask for, around an engine with the caller's backend (none when headless). The
// caller decides how long a frame lasts.

#include <filesystem>
#include <functional>
#include <memory>

#include "app/options.h"
#include "platform/engine.h"

namespace starhop::app {

class Session {
public:
    // None, after a message on stderr, when the options name something unusable; then
    // exitCode is what the program returns.
    // The device's toast notices go to showNotice as well as to the trace. A run that a
    // person plays opens links as the platform does; any other records them only.
    static std::unique_ptr<Session> open(const Options& options, platform::FrameBackend* backend,
                                         int& exitCode,
                                         std::function<void(const std::string&)> showNotice = {},
                                         bool opensLinks = false);
    ~Session();

    platform::Engine& engine();
    // Loads the first scene: 0, or after a message on stderr the program's exit code.
    int start();
    // False, after a message on stderr, when a scene load at its end failed.
    bool runFrame(double realDelta);
    // Quit, or as many races have ended as --races asked for.
    bool finished() const;

private:
    struct Parts;
    explicit Session(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

}  // namespace starhop::app
