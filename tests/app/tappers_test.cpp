// The stand-in players of the balance lab: what --tapper takes, when each kind taps, and
// that the runner plays them as the options say.

#include "app/tappers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

using starhop::app::HumanTapper;
using starhop::app::parseTapper;
using starhop::app::RhythmTapper;
using starhop::app::StandingRacer;
using starhop::app::TapperChoice;

// Checks the tappers at three levels: parseTapper is given option texts, the tapper classes are
// stepped frame by frame with hand-made StandingRacer values, and the real program runs headless
// with its trace examined. For the last, runnerTrace starts the program and parses its output, and
// racesOf folds the events into one record per scene. kFrame is the step of the hand-made clocks
// and the unit of the time tolerances.
constexpr double kFrame = 1.0 / 60;

struct TapperText {
    const char* text;
    TapperChoice::Kind kind;
    double pause, reaction, jitter;
};

class TakenTappers : public testing::TestWithParam<TapperText> {};

TEST_P(TakenTappers, AreReadWithTheirDefaults) {
    const TapperText& c = GetParam();
    const platform::Loaded<starhop::app::TapperChoice> parsed = parseTapper(c.text);
    ASSERT_TRUE(parsed) << c.text << ": " << parsed.error();
    EXPECT_EQ(parsed->kind, c.kind);
    EXPECT_EQ(parsed->pauseSeconds, c.pause);
    EXPECT_EQ(parsed->reactionSeconds, c.reaction);
    EXPECT_EQ(parsed->jitterSeconds, c.jitter);
}

// A value left out of the text keeps its default of pause 1, reaction 0.25 or jitter 0.06, so
// rhythm:0.7 changes the pause alone. An explicit 0 is a value and not a missing one, as in
// rhythm:0 and human:0.4:0.
INSTANTIATE_TEST_SUITE_P(
    Table, TakenTappers,
    testing::Values(TapperText{"careful", TapperChoice::Kind::Careful, 1, 0.25, 0.06},
                    TapperText{"rhythm", TapperChoice::Kind::Rhythm, 1, 0.25, 0.06},
                    TapperText{"rhythm:0", TapperChoice::Kind::Rhythm, 0, 0.25, 0.06},
                    TapperText{"rhythm:0.7", TapperChoice::Kind::Rhythm, 0.7, 0.25, 0.06},
                    TapperText{"human", TapperChoice::Kind::Human, 1, 0.25, 0.06},
                    TapperText{"human:0.4", TapperChoice::Kind::Human, 1, 0.4, 0.06},
                    TapperText{"human:0.4:0", TapperChoice::Kind::Human, 1, 0.4, 0}));

// The refused texts include a value for careful, which takes none, an empty or surplus value,
// numbers out of range and a wrong capital. Zero is a valid pause for rhythm but not a valid
// reaction for human.
TEST(Tappers, RefuseWhatIsNotAModel) {
    for (const char* text :
         {"", "lazy", "careful:1", "rhythm:", "rhythm:-1", "rhythm:nan", "rhythm:61", "rhythm:1:2",
          "human:0", "human:0.2:-0.1", "human:0.2:0.1:3", "Rhythm"}) {
        const platform::Loaded<starhop::app::TapperChoice> parsed = parseTapper(text);
        EXPECT_NE(parsed.error().find(std::string("--tapper ") + text), std::string::npos)
            << "'" << text << "': " << parsed.error();
    }
}

// The frames at which a tapper taps while its racer stands on one point from frame 0,
// the way looking clear from frame `clearFrom` on.
template <class Tapper>
std::vector<int> tapFrames(Tapper& tapper, int frames, int clearFrom = 0, double start = 0) {
    std::vector<int> taps;
    for (int frame = 0; frame < frames; ++frame) {
        // Only the first frame of a call reports a new point, so one call plays one arrival. A
        // tapper used for a second call has to start over from that flag.
        StandingRacer racer{.now = start + frame * kFrame,
                            .newPoint = frame == 0,
                            .wayLooksClear = frame >= clearFrom};
        if (tapper.tapsNow(racer))
            taps.push_back(frame);
    }
    return taps;
}

TEST(Tappers, TheRhythmTapperStandsItsPauseOnEveryPointWhateverIsInTheWay) {
    RhythmTapper tapper(0.5);
    std::vector<int> taps = tapFrames(tapper, 32, /*clearFrom=*/1000);
    ASSERT_FALSE(taps.empty());
    EXPECT_EQ(taps.front(), 30) << "half a second at 60 frames a second";
    // Frames 30 and 31 both tap, since no new point has been reported after the first tap.
    EXPECT_EQ(taps.size(), 2u) << "and on while the tap has not taken";
    // The next point: its own pause, from its first frame.
    taps = tapFrames(tapper, 31, 1000, /*start=*/10.0);
    // The clock already stands at 10 seconds, so a pause still counted from the earlier point
    // would tap at frame 0.
    EXPECT_EQ(taps, std::vector<int>{30});
    RhythmTapper eager(0);
    EXPECT_EQ(tapFrames(eager, 1, 1000), std::vector<int>{0});
}

TEST(Tappers, TheHumanTapsOneReactionAfterTheWayLooksClearAndKeepsToIt) {
    // With a jitter of 0 the reaction is exactly 0.25 seconds, or 15 frames, which makes the tap
    // predictable: 20 + 15 = 35.
    HumanTapper steady(0.25, 0, 1);
    std::vector<int> taps = tapFrames(steady, 60, /*clearFrom=*/20);
    ASSERT_FALSE(taps.empty());
    EXPECT_EQ(taps.front(), 35) << "a quarter second after frame 20";

    // Once it has seen the way clear it taps even if the way closes meanwhile.
    HumanTapper committed(0.25, 0, 1);
    int tappedAt = -1;
    for (int frame = 0; frame < 60 && tappedAt < 0; ++frame)
        if (committed.tapsNow(
                {.now = frame * kFrame, .newPoint = frame == 0, .wayLooksClear = frame == 3}))
            tappedAt = frame;
    // The way is clear in frame 3 alone, and 3 + 15 = 18.
    EXPECT_EQ(tappedAt, 18);

    // A new point forgets the reaction under way.
    HumanTapper moved(0.25, 0, 1);
    EXPECT_FALSE(moved.tapsNow({.now = 0, .newPoint = true, .wayLooksClear = true}));
    EXPECT_FALSE(moved.tapsNow({.now = 0.2, .newPoint = true, .wayLooksClear = false}));
    // Had the reaction begun at time 0 survived the new point, it would have been due at 0.25 and
    // this call would tap.
    EXPECT_FALSE(moved.tapsNow({.now = 0.3, .newPoint = false, .wayLooksClear = false}));
}

TEST(Tappers, TheHumansReactionsSpreadAroundTheMeanAndRepeatWithTheSeed) {
    auto reactions = [](std::uint32_t seed) {
        HumanTapper tapper(0.25, 0.06, seed);
        std::vector<double> drawn;
        for (int i = 0; i < 2000; ++i) {
            // The samples lie 10 seconds apart and each opens with a new point, so one reaction
            // does not run into the next.
            const double seen = i * 10.0;
            tapper.tapsNow({.now = seen, .newPoint = true, .wayLooksClear = true});
            int frame = 1;
            // Steps whole frames until the tap comes, so the recorded time is the drawn reaction
            // rounded up to a frame.
            while (!tapper.tapsNow({.now = seen + frame * kFrame, .wayLooksClear = true}))
                ++frame;
            drawn.push_back(frame * kFrame);
        }
        return drawn;
    };
    const std::vector<double> drawn = reactions(5);
    EXPECT_EQ(drawn, reactions(5));
    EXPECT_NE(drawn, reactions(6));
    double sum = 0, squares = 0, quickest = 1;
    for (double d : drawn) {
        sum += d;
        squares += d * d;
        quickest = std::min(quickest, d);
    }
    const double mean = sum / drawn.size();
    // The standard deviation, as the root of the mean square less the squared mean.
    const double spread = std::sqrt(squares / drawn.size() - mean * mean);
    // Taps fall on frames: half a frame later on average.
    EXPECT_NEAR(mean, 0.25 + kFrame / 2, 0.006);
    // Rounding to frames hardly widens the spread, from 0.06 to about 0.0602, so the tolerance is
    // there for the random draw.
    EXPECT_NEAR(spread, 0.06, 0.01);
    EXPECT_GE(quickest, HumanTapper::kQuickestReaction);
}

// The runner with a stand-in player: its trace, parsed.
std::vector<nlohmann::json> runnerTrace(const std::string& args) {
    testing_support::TempDir dir("starhop-tappers");
    testing_support::ProgramResult run = testing_support::runProgram(
        "", "--headless --memory-store --set PrivacyAgree_SaveKey=1 --trace - " + args,
        dir.path() / "stderr.txt");
    // ASSERT macros need a void function, so a failed run is recorded here and its output is still
    // parsed.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<nlohmann::json> events;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        events.push_back(nlohmann::json::parse(line));
    return events;
}

TEST(Tappers, TheRunnersRhythmTapperStandsItsPauseAfterEveryArrival) {
    std::vector<nlohmann::json> trace = runnerTrace(
        "--set saveKey=1 --set saveKey_winkatka=2 --seed 3 --autoplay --tapper rhythm:0.5 "
        "--races 1");
    std::optional<double> arrived;
    int hops = 0;
    for (const nlohmann::json& e : trace) {
        // Read with a default because an event may have no racer; such events are passed over.
        if (e.value("racer", "") != "Player")
            continue;
        if (e["ev"] == "arrive") {
            // Overwritten by each arrival, so a hop is measured from the latest one. Hops before
            // the first arrival are not counted.
            arrived = e["t"].get<double>();
        } else if (e["ev"] == "hop" && arrived) {
            EXPECT_NEAR(e["t"].get<double>() - *arrived, 0.5, kFrame * 1.5) << e.dump();
            ++hops;
        }
    }
    // Without a hop the loop would have checked nothing and passed.
    EXPECT_GT(hops, 0);
}

// Per race of a trace: the points of its path and whether the player continued after a
// death, with the store's finished-race count when the race's path was made.
struct RaceSeen {
    std::size_t points = 0;
    // Stays -1 when the scene brings no path, which cannot be mistaken for a stored count.
    int winkatka = -1;
    int deaths = 0;
    bool rewarded = false;
};

// A scene event opens a record and later events fill the newest one, so a scene must come before
// the first path or death. The stored count is carried across scenes and copied when the path
// appears: a finish that raises it afterwards does not alter the record of the race just run.
std::vector<RaceSeen> racesOf(const std::vector<nlohmann::json>& trace) {
    std::vector<RaceSeen> races;
    int winkatka = 0;
    for (const nlohmann::json& e : trace) {
        if (e["ev"] == "scene")
            races.emplace_back();
        else if (e["ev"] == "store" && e["key"] == "saveKey_winkatka")
            winkatka = e["value"];
        else if (e["ev"] == "path") {
            races.back().points = e["points"].size();
            races.back().winkatka = winkatka;
        } else if (e["ev"] == "death" && e["racer"] == "Player")
            ++races.back().deaths;
        else if (e["ev"] == "ad" && e["kind"] == "rewarded" && e["what"] == "rewarded")
            races.back().rewarded = true;
    }
    return races;
}

TEST(Tappers, EveryRaceStartsFromTheStoredStateAskedForEachRace) {
    // Two finished races make a path of seven points, three of ten: without
    // --set-each-race the second race would be a longer one.
    std::vector<RaceSeen> races = racesOf(runnerTrace(
        "--set-each-race saveKey=1 --set-each-race saveKey_winkatka=2 --seed 4 --autoplay "
        "--races 3"));
    ASSERT_EQ(races.size(), 4u) << "three races and the start of a fourth";
    // The fourth race is checked too, though it has only started: its path is already in the
    // trace.
    for (const RaceSeen& race : races) {
        EXPECT_EQ(race.points, 7u);
        EXPECT_EQ(race.winkatka, 2);
    }
}

TEST(Tappers, ABlindTapperContinuesOnceARaceByAVideo) {
    std::vector<RaceSeen> races = racesOf(runnerTrace(
        "--set-each-race saveKey=1 --set-each-race saveKey_winkatka=6 --seed 8 --autoplay "
        "--tapper rhythm:0 --continue-by-video --races 6"));
    int continued = 0;
    for (const RaceSeen& race : races) {
        // Deaths add up until the next scene event, so the limit also depends on a restart loading
        // the scene anew.
        EXPECT_LE(race.deaths, 2) << "one continue a race, then a restart";
        if (race.deaths > 0 && race.rewarded)
            ++continued;
    }
    EXPECT_GT(continued, 0) << "a tapper that never waits dies often";
}

TEST(Tappers, ASeededShuffleRepeatsTheRacesAfterTheFourthFinish) {
    // The text ends in the option's name and a space, ready for the seed to be appended. The
    // stored count of 9 puts the races past the fourth finish.
    const std::string args =
        "--set-each-race saveKey=1 --set-each-race saveKey_winkatka=9 --seed 2 --autoplay "
        "--tapper human --races 3 --shuffle-seed ";
    auto paths = [&](const std::string& shuffleSeed) {
        std::vector<nlohmann::json> found;
        for (const nlohmann::json& e : runnerTrace(args + shuffleSeed))
            if (e["ev"] == "path" || e["ev"] == "finish" || e["ev"] == "death")
                found.push_back(e);
        return found;
    };
    // The main seed stays at 2 throughout, so a difference between the runs comes from the shuffle
    // seed. Whole events are compared, not just the shape of the paths.
    const std::vector<nlohmann::json> first = paths("11");
    EXPECT_EQ(first, paths("11"));
    EXPECT_NE(first, paths("12"));
}

}  // namespace
