// starhop: the game, and with --headless the QA runner.

#include <iostream>
#include <string>
#include <vector>

#include "app/desktop.h"
#include "app/options.h"
#include "app/runner.h"
#include "app/window_module.h"

// Parses in two steps, desktop options first and the rest after, then picks one of three runs:
// headless, screenshot or window. A bad command line or a window module that does not load ends
// with code 2 and a line on stderr.
int main(int argc, char** argv) {
    using namespace starhop::app;
    const platform::Loaded<DesktopCommandLine> desktop =
        takeDesktopOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!desktop) {
        std::cerr << "starhop: " << desktop.error() << "\n";
        return 2;
    }
    platform::Loaded<Options> parsed = parseOptions(desktop->rest);
    if (!parsed) {
        std::cerr << "starhop: " << parsed.error() << "\n";
        return 2;
    }
    Options& options = *parsed;
    // The runner taps on a screen of the window's size.
    options.screenWidth = desktop->options.width;
    options.screenHeight = desktop->options.height;
    // Comes after both parsers, so a bad option next to --help is refused and no help is shown.
    if (options.help) {
        std::cout << usage() << desktopUsage();
        return 0;
    }
    // A plain headless run leaves before the window module is asked for, so it works where that
    // cannot load. A screenshot needs the module's drawing, even with --headless.
    if (options.headless && !desktop->options.screenshot)
        return runHeadless(options);
    const platform::Loaded<const WindowModule*>& window = windowModule();
    if (!window) {
        std::cerr << "starhop: " << window.error() << "\n";
        return 2;
    }
    if (desktop->options.screenshot)
        return (*window)->runScreenshot(options, desktop->options);
    return (*window)->runDesktop(options, desktop->options);
}
