// starhop: the game, and with --headless the QA runner.

#include <iostream>
#include <string>
#include <vector>

#include "app/desktop.h"
#include "app/options.h"
#include "app/runner.h"

// Parses in two stages: the desktop options are taken out first, then the remainder must be fully
// known to the general parser. Either refusal ends with code 2 and a message on stderr.
int main(int argc, char** argv) {
    using namespace starhop::app;
    const platform::Loaded<DesktopCommandLine> desktop =
        takeDesktopOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!desktop) {
        std::cerr << "starhop: " << desktop.error() << "\n";
        return 2;
    }
    const platform::Loaded<Options> parsed = parseOptions(desktop->rest);
    if (!parsed) {
        std::cerr << "starhop: " << parsed.error() << "\n";
        return 2;
    }
    const Options& options = *parsed;
    // Reached only when the whole command line is valid, so --help beside a bad option still
    // reports the error.
    if (options.help) {
        std::cout << usage() << desktopUsage();
        return 0;
    }
    // Tested before --headless, so a screenshot is taken with or without that option.
    if (desktop->options.screenshot)
        return runScreenshot(options, desktop->options);
    if (!options.headless)
        return runDesktop(options, desktop->options);
    return runHeadless(options);
}
