/*
 * Takes the window's and the screenshot's options out of the command line and leaves the others,
 * in their order, for the general parser. It therefore has to run first, and it does not judge
 * what it does not know.
 */
#include "app/desktop.h"

#include <charconv>
#include <string>
#include <vector>

namespace starhop::app {
namespace {

// Inclusive, and the same for both sides; the refusal message below is built from it.
constexpr int kLargestSide = 8192;

// Each number must fill its side of the first x. "540x960" gives 540 and 960; "540x960x2" is
// refused because the second number stops at the second x, and "540x" because no digits follow. A
// refused text may already have changed the width, so the caller must drop both values.
bool parseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos)
        return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [wEnd, wError] = std::from_chars(begin, begin + x, width);
    auto [hEnd, hError] = std::from_chars(begin + x + 1, end, height);
    return wError == std::errc() && wEnd == begin + x && hError == std::errc() && hEnd == end &&
           width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide;
}

}  // namespace

platform::Loaded<DesktopCommandLine> takeDesktopOptions(const std::vector<std::string>& args) {
    DesktopCommandLine parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An option at the very end of the line has no value, and the next index must not be read.
        const bool hasValue = i + 1 < args.size();
        if (arg == "--screenshot") {
            if (!hasValue || args[i + 1].empty())
                return platform::Refused{"--screenshot needs a PNG file"};
            // Steps over the value too, so that it does not land among the remaining options. A
            // repeated option replaces the earlier one.
            parsed.options.screenshot = args[++i];
        } else if (arg == "--size") {
            // Writes straight into the result, which is thrown away on a refusal.
            if (!hasValue || !parseSize(args[i + 1], parsed.options.width, parsed.options.height))
                return platform::Refused{"--size needs WIDTHxHEIGHT, each from 1 to " +
                                         std::to_string(kLargestSide) + ", e.g. 540x960"};
            ++i;
        } else {
            // Unknown names and plain words pass through here; parseOptions is the one to refuse
            // them.
            parsed.rest.push_back(arg);
        }
    }
    return parsed;
}

std::string desktopUsage() {
    return R"(
Without --headless the game opens a window (portrait, resizable): click or touch the
buttons and the race, Space taps, Escape is the back key. Without a display it says so and
runs the headless game with --autoplay instead, on a store of its own with the privacy
policy accepted unless --store names one. --fps caps the window's frame rate.

Desktop options:
  --screenshot FILE     run the game headlessly (fixed frame rate, as --headless) and
                        write the frame at --seconds S (or after --frames N) as a PNG
  --size WxH            the screenshot's size in pixels, or the window's in points;
                        with --headless, the screen that the script and the autoplay
                        tap on (default 540x960)
)";
}

}  // namespace starhop::app
