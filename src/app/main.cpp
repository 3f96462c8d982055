// starhop: the game, and with --headless the QA runner.

#include <iostream>
#include <string>
#include <vector>

#include "app/desktop.h"
#include "app/options.h"
#include "app/runner.h"

int main(int argc, char** argv) {
    using namespace starhop::app;
    ParsedDesktopOptions desktop =
        takeDesktopOptions(std::vector<std::string>(argv + 1, argv + argc));
    ParsedOptions parsed = parseOptions(desktop.rest);
    if (!desktop.error.empty())
        parsed.error = desktop.error;
    if (!parsed.error.empty()) {
        std::cerr << "starhop: " << parsed.error << "\n";
        return 2;
    }
    if (parsed.options.help) {
        std::cout << usage() << desktopUsage();
        return 0;
    }
    if (desktop.options.screenshot)
        return runScreenshot(parsed.options, desktop.options);
    if (!parsed.options.headless)
        return runDesktop(parsed.options, desktop.options);
    return runHeadless(parsed.options);
}
