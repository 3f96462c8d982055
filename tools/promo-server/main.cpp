// promo-server: the local cross-promotion service, for development and tests.

#include <signal.h>

#include <charconv>
#include <iostream>
#include <string>
#include <vector>

#include "promo_server.h"

namespace {

// The defaults and mode names in this text are typed by hand. Host and port repeat main's initial
// values, the 30 seconds repeats PromoSettings, and the modes repeat offerAnswerNamed and
// pictureAnswerNamed, so a change in one place needs the other.
const char* kUsage = R"(Usage: promo-server [options]

Serves the game's start-screen offer on GET /api/startscreen/<id>/<rus|eng>/ and its
picture on /picture.png, until interrupted.

Options:
  --host HOST            the address to listen on (default 127.0.0.1)
  --port N               the port, 0 for any free one (default 8080)
  --picture FILE         the PNG served as the offer's picture (default: the game's logo)
  --answer MODE          offer|not-json|wrong-shape|missing-keys|huge|slow|server-error
  --picture-answer MODE  picture|not-image|corrupt|enormous|missing
  --slow-seconds S       how long a slow answer takes (default 30)
  --caption TEXT         the English caption
  --link URL             the offer's link
  --help                 show this text
)";

// Returns the exit status so that main can leave with one statement: 2 for a bad command line,
// against 1 when the server cannot listen.
int refuse(const std::string& message) {
    std::cerr << "promo-server: " << message << " (see --help)\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    promo::PromoSettings settings;
    settings.picturePath = PROMO_DEFAULT_PICTURE;
    std::string host = "127.0.0.1";
    int port = 8080;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help") {
            std::cout << kUsage;
            return 0;
        }
        // Tested before the name is looked at, so a last argument standing alone is refused
        // whether it is unknown or lacks its value. --help takes no value and must therefore come
        // first.
        if (i + 1 >= args.size())
            return refuse(arg + " is no option, or needs a value");
        // The extra step consumes the value, even one that looks like an option: "--caption
        // --help" sets the caption to "--help".
        const std::string& value = args[++i];
        if (arg == "--host") {
            host = value;
        } else if (arg == "--port") {
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), port);
            // Parsing stops at the first character that is no digit, so "80a" yields 80 with end
            // on the "a" and is refused. "70000" parses whole and fails the range check.
            if (ec != std::errc() || end != value.data() + value.size() || port < 0 || port > 65535)
                return refuse("--port needs a port number from 0 to 65535");
        } else if (arg == "--picture") {
            settings.picturePath = value;
        } else if (arg == "--answer") {
            auto mode = promo::offerAnswerNamed(value);
            if (!mode)
                return refuse("--answer " + value + ": not a mode");
            settings.offer = *mode;
        } else if (arg == "--picture-answer") {
            auto mode = promo::pictureAnswerNamed(value);
            if (!mode)
                return refuse("--picture-answer " + value + ": not a mode");
            settings.picture = *mode;
        } else if (arg == "--slow-seconds") {
            try {
                settings.slowSeconds = std::stod(value);
            } catch (const std::exception&) {
                return refuse("--slow-seconds needs a number of seconds");
            }
            // Negated rather than written as < 0 because stod accepts "nan", for which any such
            // comparison is false.
            if (!(settings.slowSeconds >= 0))
                return refuse("--slow-seconds needs a number of seconds");
        } else if (arg == "--caption") {
            settings.caption = value;
        } else if (arg == "--link") {
            settings.link = value;
        } else {
            return refuse("unknown option " + arg);
        }
    }

    // The signals are taken by sigwait below, not by whichever thread they hit.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Must come before start: new threads inherit this mask, so the server's threads leave both
    // signals pending for sigwait.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    promo::PromoServer server(settings);
    std::string error;
    if (!server.start(host, port, error)) {
        std::cerr << "promo-server: " << error << "\n";
        return 1;
    }
    // With port 0 this is how the caller learns the port chosen; endl flushes it before main
    // blocks.
    std::cout << "promo-server: listening on " << server.baseUrl() << std::endl;
    int received = 0;
    sigwait(&signals, &received);
    server.stop();
    return 0;
}
