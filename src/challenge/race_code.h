#pragma once
// A race code: a finished or lost race written as a short text that a friend can race
// against. It holds what rebuilds the race (the experience level, where the general random
// source stood when the path was built, the order of the point data) and what replays it:
// the player's hops, deaths, revivals and finish, and every computer racer's hops and
// death, all in milliseconds of scaled time since the race began. The text is URL-safe
// base64 of a versioned, checksummed binary record (docs/ENGINE.md, Race codes).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace starhop {

// The moments of one racer, in milliseconds of scaled time since the race began.
struct RacerRecord {
    std::vector<std::uint32_t> hops;  // each hop's start, in order
    std::vector<std::uint32_t> deaths;
    std::vector<std::uint32_t> revivals;  // at most one per death, each after its death
    std::optional<std::uint32_t> finish;  // its arrival on the finish

    bool operator==(const RacerRecord&) const = default;
};

struct RaceCode {
    static constexpr int kVersion = 1;
    // Longer texts are refused unread; a race of the longest path takes about a third.
    static constexpr std::size_t kLongestText = 1200;
    // A racer's moments, and the point data's order, hold at most this many entries.
    static constexpr std::size_t kMostEntries = 64;
    static constexpr std::size_t kMostBots = 8;
    // An hour of scaled time: no race lasts longer.
    static constexpr std::uint32_t kLongestRaceMs = 3'600'000;

    int finishedRaces = 0;        // the experience level the path was built for
    std::uint32_t seed = 0;       // the general random source's seed ...
    std::uint64_t draws = 0;      // ... and how many numbers it had given before the path
    std::vector<int> pointOrder;  // the point data's order, a permutation; empty: unshuffled
    int planetPicture = 0;        // where the planets' picture cycle began
    int skin = 0;                 // the player's skin, by its index in the shop
    int place = 0;                // 1-based; 0 for a race that ended in a death
    RacerRecord player;
    std::vector<RacerRecord> bots;  // in the scene's order of the computer racers

    bool operator==(const RaceCode&) const = default;
};

// Why a code was refused, for the message the player reads.
enum class RaceCodeFault { broken, tooLong, newer };

// What reading a code gave: the code, or why it was refused.
struct RaceCodeRead {
    std::optional<RaceCode> code;
    RaceCodeFault fault = RaceCodeFault::broken;
    std::string why;  // for the developer log: what is wrong and where; empty when read
};

// The code's text; readRaceCode(writeRaceCode(code)) gives `code` back.
std::string writeRaceCode(const RaceCode& code);

// The code in `text`, whose spaces and line breaks are ignored, or why it is refused: a
// character outside the code's alphabet, a cut or changed text (the checksum), a record that
// ends early or goes on, a value out of range, a version newer than this game's.
RaceCodeRead readRaceCode(std::string_view text);

}  // namespace starhop
