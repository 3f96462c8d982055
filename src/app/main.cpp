// starhop: the game, and with --headless the QA runner.

#include <iostream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runner.h"

int main(int argc, char** argv) {
    using namespace starhop::app;
    ParsedOptions parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "starhop: " << parsed.error << "\n";
        return 2;
    }
    if (parsed.options.help) {
        std::cout << usage();
        return 0;
    }
    if (!parsed.options.headless)
        std::cerr << "starhop: the desktop window is not built yet; running headless\n";
    return runHeadless(parsed.options);
}
