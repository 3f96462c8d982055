/*
 * Turns the --tapper text into a checked choice of player and decides, frame by frame, when two of
 * those players tap. Parsing splits the text at colons, takes the first part as the kind and lets
 * later parts replace the default times. Each tapper keeps one time between frames, which a frame
 * with newPoint set renews or clears.
 */
#include "app/tappers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/outside_limits.h"

namespace starhop::app {
namespace {

// Longer than any sensible wait on a point or any reaction; keeps a typo from stalling a run.
constexpr double kLongestSeconds = 60;

std::vector<std::string_view> splitAtColons(std::string_view text) {
    std::vector<std::string_view> parts;
    for (std::size_t from = 0;;) {
        const std::size_t colon = text.find(':', from);
        // For the last part the count is far too large, and substr cuts it at the end of the text.
        // Empty text still yields one empty part, so the caller's front() has something to read.
        parts.push_back(text.substr(from, colon - from));
        if (colon == std::string_view::npos)
            return parts;
        from = colon + 1;
    }
}

bool parseSeconds(std::string_view text, double& out, bool zeroAllowed) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The whole part must be the number, so "0.5s" is refused; from_chars also reads "inf" and
    // "nan", which isfinite turns away.
    return ec == std::errc() && ptr == end && std::isfinite(out) &&
           (zeroAllowed ? out >= 0 : out > 0) && out <= kLongestSeconds;
}

}  // namespace

platform::Loaded<TapperChoice> parseTapper(std::string_view text) {
    TapperChoice choice;
    const std::vector<std::string_view> parts = splitAtColons(text);
    const std::string_view kind = parts.front();
    auto fail = [&](const std::string& why) {
        return platform::Refused{"--tapper " + platform::echoed(text) + ": " + why};
    };
    std::size_t most = 1;
    if (kind == "careful") {
        choice.kind = TapperChoice::Kind::Careful;
    } else if (kind == "rhythm") {
        choice.kind = TapperChoice::Kind::Rhythm;
        most = 2;
        if (parts.size() > 1 && !parseSeconds(parts[1], choice.pauseSeconds, true))
            return fail("the pause on each point must be a number of seconds from 0 to 60");
    } else if (kind == "human") {
        choice.kind = TapperChoice::Kind::Human;
        most = 3;
        if (parts.size() > 1 && !parseSeconds(parts[1], choice.reactionSeconds, false))
            return fail("the reaction time must be a number of seconds above 0, up to 60");
        if (parts.size() > 2 && !parseSeconds(parts[2], choice.jitterSeconds, true))
            return fail("the jitter must be a number of seconds from 0 to 60");
    } else {
        return fail("expected " + std::string(kTapperSyntax));
    }
    // Catches surplus parts such as "careful:1", two where one is the most.
    if (parts.size() > most)
        return fail("expected " + std::string(kTapperSyntax));
    return choice;
}

bool RhythmTapper::tapsNow(const StandingRacer& racer) {
    if (racer.newPoint)
        standingSince_ = racer.now;
    // Frames fall on whole sixtieths; a pause authored as 0.5 must not slip a frame.
    constexpr double kTolerance = 1e-6;
    return racer.now - standingSince_ + kTolerance >= pause_;
}

HumanTapper::HumanTapper(double reactionSeconds, double jitterSeconds, std::uint32_t seed)
    : reaction_(reactionSeconds), jitter_(jitterSeconds), random_(seed) {}

bool HumanTapper::tapsNow(const StandingRacer& racer) {
    if (racer.newPoint)
        tapAt_.reset();
    // Drawn once per point: a new draw each frame would keep moving the tap time.
    if (!tapAt_ && racer.wayLooksClear)
        tapAt_ = racer.now + drawReaction();
    return tapAt_ && racer.now >= *tapAt_;
}

double HumanTapper::drawReaction() {
    // Box and Muller's normal draw from two uniform ones; the first is kept above 0 for the
    // logarithm.
    const double u = std::max(static_cast<double>(random_.range(0.0f, 1.0f)), 1e-7);
    const double v = random_.range(0.0f, 1.0f);
    const double normal = std::sqrt(-2 * std::log(u)) * std::cos(2 * std::numbers::pi * v);
    // With the defaults, a normal draw of -3 gives 0.25 - 0.18 = 0.07, raised to 0.1.
    return std::max(kQuickestReaction, reaction_ + jitter_ * normal);
}

}  // namespace starhop::app
