#pragma once
// One program run, headless, in the window, for a screenshot or on the page: the settings
// store, trace, script, random sources, device, ads, web requests, analytics and crash
// reports that the options ask for, around an engine with the caller's screen (none when
// headless). The caller decides how long a frame lasts.

#include <functional>
#include <memory>
#include <string>

#include "app/options.h"
#include "platform/engine.h"

namespace starhop::app {

// What the caller's screen brings to the run's backend; a headless run brings none of it.
struct RunScreen {
    platform::FrameHooks* frame = nullptr;
    // None: the run's headless sound, after a developer-log line with noSound when set.
    platform::SoundOutput* sound = nullptr;
    std::string noSound{};
    // The device's toast notices go here as well as to the trace.
    std::function<void(const std::string&)> showNotice{};
    // The window's clipboard: true once the text is on it. None: the run has no clipboard.
    std::function<bool(const std::string&)> copyToClipboard{};
    // A run that a person plays opens links as the platform does; any other records them.
    bool opensLinks = false;
};

class Session {
public:
    // The program's start, the one for every kind of run (session.cpp lists its steps).
    // None, after a message on stderr, when the options name something unusable or the
    // first scene cannot be loaded; then exitCode is what the program returns.
    static std::unique_ptr<Session> start(const Options& options, const RunScreen& screen,
                                          int& exitCode);
    ~Session();

    platform::Engine& engine();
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
