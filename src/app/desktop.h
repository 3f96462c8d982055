#pragma once
// The desktop run: the game in a window, played with the mouse, touch and keyboard, and
// screenshots of the scripted game drawn without a display.

#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "platform/loaded.h"

namespace starhop::app {

struct DesktopOptions {
    std::optional<std::string> screenshot;  // the PNG file to write
    int width = 540;                        // of the window in points, of a screenshot in pixels
    int height = 960;
};

struct DesktopCommandLine {
    DesktopOptions options;
    std::vector<std::string> rest;  // the other options, in order, for parseOptions
};

// Takes --screenshot and --size out of the command line; refused, naming the option, when
// one of them has no good value.
platform::Loaded<DesktopCommandLine> takeDesktopOptions(const std::vector<std::string>& args);
std::string desktopUsage();

// Without a display, says so on stderr and plays the headless game with --autoplay.
int runDesktop(const Options& options, const DesktopOptions& desktop);
// Runs the game headlessly at the fixed frame rate and draws the frame at --seconds.
int runScreenshot(const Options& options, const DesktopOptions& desktop);

}  // namespace starhop::app
