#pragma once
// The stand-in players that the runner's --tapper puts in the autoplay's place when it
// decides to hop, so that the balance lab (tools/balance) can race players of several
// kinds: the careful one (the autoplay's own look), a tapper that hops at a fixed rhythm,
// blind to the obstacles, and one that hops a human reaction time after its way looks
// clear. They decide only when to tap; the autoplay starts races, continues and closes ads
// for all of them. They stand outside the game: they see what a player sees and tap.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/loaded.h"
#include "platform/random.h"

namespace starhop::app {

struct TapperChoice {
    enum class Kind { Careful, Rhythm, Human };
    Kind kind = Kind::Careful;
    double pauseSeconds = 1.0;      // rhythm: how long it stands on each point
    double reactionSeconds = 0.25;  // human: the mean time from seeing to tapping
    double jitterSeconds = 0.06;    // human: the spread (standard deviation) of that time
};

inline constexpr std::string_view kTapperSyntax =
    "careful|rhythm[:SECONDS]|human[:REACTION[:JITTER]]";

// Refuses an unknown kind and a time that is not a number of seconds within reason.
platform::Loaded<TapperChoice> parseTapper(std::string_view text);

// What a tapper knows in a frame in which its racer stands on a point, ready to hop.
struct StandingRacer {
    double now = 0;              // seconds of real time since the run began
    bool newPoint = false;       // the first such frame on this point, or of this race
    bool wayLooksClear = false;  // the seven-ray look towards the next point meets nothing
};

// Stands the same time on every point, then taps, whatever is in the way.
class RhythmTapper {
public:
    explicit RhythmTapper(double pauseSeconds) : pause_(pauseSeconds) {}
    bool tapsNow(const StandingRacer& racer);

private:
    double pause_;
    double standingSince_ = 0;
};

// Waits until its way looks clear, then taps one reaction time later, drawn anew each time
// around the mean with the jitter, whatever has moved into the way meanwhile.
class HumanTapper {
public:
    HumanTapper(double reactionSeconds, double jitterSeconds, std::uint32_t seed);
    bool tapsNow(const StandingRacer& racer);

    // A person's quickest reaction to something seen.
    static constexpr double kQuickestReaction = 0.1;

private:
    double drawReaction();

    double reaction_;
    double jitter_;
    platform::Random random_;
    std::optional<double> tapAt_;
};

}  // namespace starhop::app
