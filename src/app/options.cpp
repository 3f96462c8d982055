/*
 * Turns the command line, already rid of the desktop options, into the Options of a run, and holds
 * the help text. The parser walks the arguments once, checks each value where it meets it and
 * stops at the first bad one with a message that names the option. Rules that join several options
 * wait until the walk is over, so that their order on the line does not matter.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/device.h"
#include "platform/net/web_config.h"
#include "platform/outside_limits.h"

namespace starhop::app {
namespace {

// The whole text must be the number: "12" passes, while "12a", an empty text, a leading space or
// plus sign and a value too large for the type fail. Note that "12a" still leaves 12 in the
// output, so callers use it only on success.
template <class Number>
bool parseNumber(const std::string& text, Number& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

// Plain text that nothing ties to the parser: a new option, a changed default or a changed range
// has to be written here as well.
std::string usage() {
    return R"(Usage: starhop [--headless] [options]

Runs Starhop. With --headless the game runs without a window at a fixed virtual frame
rate, as fast as the machine allows: the QA runner.

Options:
  --headless            run without a window
  --fps N               virtual frames per second of the headless run (default 60)
  --store PATH          the settings store file (default: the player's own store)
  --memory-store        keep the settings in memory; nothing is written to disk
  --set KEY=VALUE       store an integer before the first scene loads (repeatable)
  --set-each-race KEY=VALUE
                        store an integer before every scene load, so that every race
                        starts from it, e.g. saveKey_winkatka=12 (repeatable)
  --lang LANGUAGE       the device language by its English name, e.g. Russian, German,
                        ChineseSimplified (default: English with --headless, else the
                        language of the locale in LC_ALL, LC_MESSAGES or LANG)
  --seed N              seed the general random source (unseeded by default)
  --shuffle-seed N      seed the shuffle of the point data after the fourth finished race
                        too (by default it draws from the operating system's strong source)
  --script FILE         a JSON array of timed actions (see README.md)
  --trace FILE          write the trace as JSON lines to FILE ("-" for standard output)
  --seconds S           stop after S seconds of real time
  --frames N            stop after N frames
  --races N             stop after N races have ended (a win or a restart)
  --autoplay            the player taps whenever its own look ahead is clear; it also
                        starts races, continues from the win window, restarts from the
                        last-chance window without a video and closes ads; it never
                        answers the privacy window and waits while that is open
  --tapper MODEL        with --autoplay, who decides its hops: careful (its own look),
                        rhythm[:SECONDS] (stands that long on each point, default 1, then
                        taps blind) or human[:REACTION[:JITTER]] (taps a reaction time,
                        default 0.25 s with a spread of 0.06 s, after the computer racers'
                        look ahead sees the way clear)
  --continue-by-video   with --autoplay, continue once a race from the last-chance window
                        by a video watched to its end, instead of restarting
  --ads SETTINGS        what the simulated ad services do, any of
                        interstitial=ready|none,rewarded=complete|close|fail|none,
                        reserve=complete|skip|fail|none,interstitialclose=SECONDS
                        (default: all ready, videos watched to the end, an
                        interstitial's close button live at once)
  --promo-url URL       the base address of the cross-promotion service, e.g.
                        http://127.0.0.1:8080 (default: the one of assets/web.json;
                        with none there, no offer is asked for)
  --race CODE           make the first race that of a friend's race code (their path,
                        the computer racers as they raced, their ghost); a code the
                        game refuses is told in a notice and the race is the usual one
  --frame-time          when the headless run ends, print on stderr how long its frames
                        took in this process, in all and a frame
  --help                show this text
)";
}

platform::Loaded<Options> parseOptions(const std::vector<std::string>& args) {
    Options o;
    // Remembers that --lang was given, because the language field alone cannot tell a chosen
    // English from the default.
    bool languageGiven = false;
    auto fail = [](std::string message) { return platform::Refused{std::move(message)}; };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as it is, even one that starts with dashes, and moves the loop's
        // index past it. Each branch must call it just once, or it would swallow a further
        // argument; at the end of the line it returns false and changes nothing.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--ads") {
            if (!value(v))
                return fail("--ads needs " + std::string(platform::kAdBehaviourSyntax));
            // The settings so far go in with the text, and they are replaced only when the whole
            // text parses.
            const platform::Loaded<platform::AdBehaviour> ads =
                platform::parseAdBehaviour(v, o.ads);
            if (!ads)
                return fail("--ads " + platform::echoed(v) + ": " + ads.error());
            o.ads = *ads;
        } else if (arg == "--races") {
            // Read into a local first, so that the option is set only with a checked value. The
            // test below relies on its order: the value is fetched, then parsed, then compared.
            long races = 0;
            if (!value(v) || !parseNumber(v, races) || races <= 0)
                return fail("--races needs a positive whole number");
            o.races = races;
        } else if (arg == "--promo-url") {
            if (!value(v) || !platform::isPromoBaseAddress(v))
                return fail(
                    "--promo-url needs an http or https address without a trailing /, "
                    "e.g. http://127.0.0.1:8080");
            o.promoUrl = v;
        } else if (arg == "--race") {
            // Any text is taken here, as a code that the game refuses is no command line error: it
            // leads to a notice and the usual race.
            if (!value(v))
                return fail("--race needs a race code");
            o.raceCode = v;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--frame-time") {
            o.frameTime = true;
        } else if (arg == "--tapper") {
            if (!value(v))
                return fail("--tapper needs " + std::string(kTapperSyntax));
            const platform::Loaded<TapperChoice> tapper = parseTapper(v);
            // The tapper's parser words its own error; only a missing value is told with the
            // syntax.
            if (!tapper)
                return fail(tapper.error());
            o.tapper = *tapper;
        } else if (arg == "--continue-by-video") {
            o.continueByVideo = true;
        } else if (arg == "--memory-store") {
            o.memoryStore = true;
        } else if (arg == "--fps") {
            // Parsed straight into the result. A number out of range is written there too, but the
            // refusal returns without that result.
            if (!value(v) || !parseNumber(v, o.fps) || o.fps < 1 || o.fps > 10000)
                return fail("--fps needs a whole number of frames per second from 1 to 10000");
        } else if (arg == "--store") {
            if (!value(v) || v.empty())
                return fail("--store needs a file path");
            o.storePath = v;
        } else if (arg == "--set" || arg == "--set-each-race") {
            if (!value(v))
                return fail(arg + " needs KEY=VALUE");
            // The first equals sign divides the two, so "a=b=3" has the key "a" and the value
            // "b=3", which is no number and is refused.
            auto eq = v.find('=');
            int number = 0;
            // An empty key is refused, a negative value is not: "saveKey_winkatka=12" stores 12
            // and "k=-5" stores -5. Entries are appended in the order given, and a repeated key is
            // kept twice.
            if (eq == std::string::npos || eq == 0 || !parseNumber(v.substr(eq + 1), number))
                return fail(arg + " " + platform::echoed(v) +
                            ": expected KEY=VALUE with a whole number VALUE");
            (arg == "--set" ? o.stored : o.storedEachRace).emplace_back(v.substr(0, eq), number);
        } else if (arg == "--lang") {
            if (!value(v) || !platform::isLanguageName(v))
                return fail("--lang " + platform::echoed(v) +
                            ": not a language name (e.g. English, Russian, German)");
            o.language = v;
            languageGiven = true;
        } else if (arg == "--seed" || arg == "--shuffle-seed") {
            // Unsigned, so that the parser itself turns down "-1" and, with 32 bits, 4294967296.
            // Both seeds share this branch and the option's name picks the field.
            unsigned seed = 0;
            if (!value(v) || !parseNumber(v, seed))
                return fail(arg + " needs a whole number from 0 to 4294967295");
            (arg == "--seed" ? o.seed : o.shuffleSeed) = seed;
        } else if (arg == "--script") {
            if (!value(v) || v.empty())
                return fail("--script needs a file");
            o.scriptPath = v;
        } else if (arg == "--trace") {
            // A single dash passes as ordinary text here; its meaning of standard output is left
            // to whoever opens the trace.
            if (!value(v) || v.empty())
                return fail("--trace needs a file or -");
            o.tracePath = v;
        } else if (arg == "--seconds") {
            double seconds = 0;
            // The number parser accepts "inf" and "nan", which would make no usable limit, hence
            // the test for a finite value. Fractions and exponents are fine: "1e3" is 1000
            // seconds.
            if (!value(v) || !parseNumber(v, seconds) || !std::isfinite(seconds) || seconds <= 0)
                return fail("--seconds needs a positive number of seconds");
            o.seconds = seconds;
        } else if (arg == "--frames") {
            long frames = 0;
            if (!value(v) || !parseNumber(v, frames) || frames <= 0)
                return fail("--frames needs a positive whole number");
            o.frames = frames;
        } else {
            // Also reached by a stray word without dashes, since no option here takes free
            // arguments.
            return fail("unknown option " + platform::echoed(arg) + " (see --help)");
        }
    }
    // The QA runner is deterministic; the window and its screenshots show what the desktop's
    // own language would.
    if (!languageGiven && !o.headless)
        o.language = platform::languageOfEnvironment();
    // From here on the rules need the complete line. Two named stores would contradict each other,
    // so neither is quietly preferred.
    if (o.storePath && o.memoryStore)
        return fail("--store and --memory-store exclude each other");
    // These two limits exclude each other, but --races may stand beside either of them.
    if (o.seconds && o.frames)
        return fail("--seconds and --frames exclude each other");
    // Both options only shape the autoplay and would do nothing without it. When both were given,
    // the message names --tapper.
    if ((o.tapper || o.continueByVideo) && !o.autoplay)
        return fail(std::string(o.tapper ? "--tapper" : "--continue-by-video") +
                    " needs --autoplay");
    return o;
}

}  // namespace starhop::app
