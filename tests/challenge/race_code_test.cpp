// The race code's text: what it keeps, how short it stays, and every way a code from
// outside is refused.

#include "challenge/race_code.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/crc32.h"

namespace starhop {
namespace {

// Checks the race code in both directions: records written and read back must come out equal,
// while damaged or impossible texts must give no code, the expected fault and a reason. This
// varied record serves the round trip and the cases that spoil a finished text. Other refusal
// cases wrap raw record bytes with codeOf, so that a single field can be wrong under a matching
// checksum.
RaceCode sampleRace() {
    RaceCode code;
    code.finishedRaces = 6;
    code.seed = 4'000'000'123u;
    code.draws = 1234;
    code.pointOrder = {3, 0, 2, 1};
    code.planetPicture = 2;
    code.skin = 5;
    code.place = 2;
    // Two hops share 1800, and the death and revival share 2100, so equal times have to survive
    // the round trip.
    code.player = {
        .hops = {17, 800, 1800, 1800}, .deaths = {2100}, .revivals = {2100}, .finish = 3550};
    code.bots = {{.hops = {350, 1400}, .deaths = {}, .revivals = {}, .finish = 2400},
                 {.hops = {420}, .deaths = {900}, .revivals = {}, .finish = std::nullopt},
                 {.hops = {}, .deaths = {}, .revivals = {}, .finish = std::nullopt}};
    return code;
}

TEST(RaceCode, ReadsBackWhatItWroteWhateverSpacesALabelPutIntoIt) {
    const RaceCode code = sampleRace();
    const std::string text = writeRaceCode(code);
    RaceCodeRead read = readRaceCode(text);
    ASSERT_TRUE(read.code) << read.why;
    EXPECT_EQ(*read.code, code);

    std::string spaced;
    for (std::size_t i = 0; i < text.size(); ++i)
        spaced += (i % 8 == 0 && i > 0 ? " " : "") + text.substr(i, 1);
    read = readRaceCode(" " + spaced + "\n");
    ASSERT_TRUE(read.code) << read.why;
    EXPECT_EQ(*read.code, code);
}

// The longest race a code is made for: twenty points, every racer hopping every one to
// two seconds, a death and a revival, a shuffled table of 30 entries.
TEST(RaceCode, ATwentyPointRaceTakesAFewHundredUrlSafeCharacters) {
    RaceCode code;
    code.finishedRaces = 40;
    code.seed = 0xFFFFFFFFu;
    code.draws = 20'000;
    // 7 and 30 share no factor, so the results run 0, 7, 14, 21, 28, 5 and on through each of 0 to
    // 29 once; a repeated point would make the order invalid.
    for (int i = 0; i < 30; ++i)
        code.pointOrder.push_back((i * 7) % 30);
    code.place = 1;
    auto racer = [](std::uint32_t first, std::uint32_t gap) {
        RacerRecord record;
        // Nineteen hops and the finish make the twenty points. The uneven part falls from 481 at i
        // = 13 to 18 at i = 14, yet with a gap of 1300 that step is still 837, so the times keep
        // rising.
        for (std::uint32_t i = 0; i < 19; ++i)
            record.hops.push_back(first + i * gap + (i * 37) % 500);
        record.finish = record.hops.back() + 1480;
        return record;
    };
    code.player = racer(17, 1300);
    code.player.deaths = {9000};
    code.player.revivals = {9000};
    for (std::uint32_t bot = 0; bot < 4; ++bot)
        code.bots.push_back(racer(300 + bot * 90, 1700 + bot * 80));

    const std::string text = writeRaceCode(code);
    EXPECT_LE(text.size(), 400u) << text;
    EXPECT_EQ(
        text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
        std::string::npos)
        << text;
    const RaceCodeRead read = readRaceCode(text);
    ASSERT_TRUE(read.code) << read.why;
    EXPECT_EQ(*read.code, code);
}

// Builds a text around record bytes of the test's own, with a checksum that holds, so that
// a refusal is the record's and not the checksum's.
std::string codeOf(std::vector<std::uint8_t> bytes) {
    // Taken before the four bytes below are appended, since the checksum covers the record alone;
    // they follow lowest byte first.
    const std::uint32_t check =
        platform::crc32({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    for (int k = 0; k < 4; ++k)
        bytes.push_back(static_cast<std::uint8_t>(check >> (8 * k)));
    static constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string text;
    std::uint32_t group = 0;
    int bits = 0;
    for (std::uint8_t byte : bytes) {
        group = (group << 8) | byte;
        bits += 8;
        // Takes six bits at a time from the top of those waiting; the mask drops bits already
        // used, which linger in group. Bytes 1, 0, 3 give the values 0, 16, 0, 3, hence AQAD.
        while (bits >= 6) {
            bits -= 6;
            text += alphabet[(group >> bits) & 0x3F];
        }
    }
    // Two or four bits can be left over and are filled up with zeros on the right. Eight bytes
    // give ten letters and four spare bits, so eleven letters.
    if (bits > 0)
        text += alphabet[(group << (6 - bits)) & 0x3F];
    return text;
}

// Version, level, seed, draws, picture, skin, place, no order, a player with one hop,
// no computer racers.
const std::vector<std::uint8_t> kSmallest = {1, 0, 3, 0, 0, 0, 0, 0, 1, 17, 0, 0, 0, 0};

TEST(RaceCode, RefusesACodeThatIsNotOneThisGameWrote) {
    // The unaltered bytes must be accepted first, or the refusals of their variants below would
    // prove nothing.
    ASSERT_TRUE(readRaceCode(codeOf(kSmallest)).code) << readRaceCode(codeOf(kSmallest)).why;
    const std::string good = writeRaceCode(sampleRace());
    std::string tampered = good;
    // Writing B where an A already stands guarantees a real change that stays inside the alphabet.
    tampered[good.size() / 2] = tampered[good.size() / 2] == 'A' ? 'B' : 'A';

    auto changed = [](std::vector<std::uint8_t> bytes, std::size_t at, std::uint8_t value) {
        bytes[at] = value;
        return bytes;
    };
    auto followedBy = [](std::vector<std::uint8_t> bytes, std::vector<std::uint8_t> more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return bytes;
    };
    // The byte rows follow the field order of kSmallest. Longer numbers carry seven bits per byte,
    // lowest first: 0x81, 0xEE, 0xDB, 0x01 make 3,602,177, just over the 3,600,000 milliseconds of
    // an hour.
    const struct {
        const char* what;
        std::string text;
        RaceCodeFault fault;
    } cases[] = {
        {"nothing", "", RaceCodeFault::broken},
        {"a letter outside the alphabet", good.substr(0, 10) + "+" + good.substr(11),
         RaceCodeFault::broken},
        {"padding", good + "==", RaceCodeFault::broken},
        {"cut by one letter", good.substr(0, good.size() - 1), RaceCodeFault::broken},
        {"cut in half", good.substr(0, good.size() / 2), RaceCodeFault::broken},
        {"one letter changed", tampered, RaceCodeFault::broken},
        {"too long to read", std::string(RaceCode::kLongestText + 1, 'A'), RaceCodeFault::tooLong},
        {"a newer version", codeOf(changed(kSmallest, 0, 2)), RaceCodeFault::newer},
        {"version 0", codeOf(changed(kSmallest, 0, 0)), RaceCodeFault::broken},
        {"the record cut short", codeOf({1, 0, 3, 0}), RaceCodeFault::broken},
        {"bytes after the last racer", codeOf(followedBy(kSmallest, {0})), RaceCodeFault::broken},
        {"a point twice in the order", codeOf({1, 0, 3, 0, 0, 0, 0, 2, 1, 1, 0, 0, 0, 0, 0}),
         RaceCodeFault::broken},
        {"a point outside the order", codeOf({1, 0, 3, 0, 0, 0, 0, 2, 0, 2, 0, 0, 0, 0, 0}),
         RaceCodeFault::broken},
        {"a revival without its death", codeOf({1, 0, 3, 0, 0, 0, 0, 0, 0, 0, 1, 5, 0, 0}),
         RaceCodeFault::broken},
        {"a hop past an hour",
         codeOf({1, 0, 3, 0, 0, 0, 0, 0, 1, 0x81, 0xEE, 0xDB, 0x01, 0, 0, 0, 0}),
         RaceCodeFault::broken},
        {"more hops than a path has", codeOf({1, 0, 3, 0, 0, 0, 0, 0, 65}), RaceCodeFault::broken},
        {"a number that never ends",
         codeOf({1, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}),
         RaceCodeFault::broken},
        {"too many computer racers", codeOf({1, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9}),
         RaceCodeFault::broken},
    };
    for (const auto& c : cases) {
        const RaceCodeRead read = readRaceCode(c.text);
        EXPECT_FALSE(read.code) << c.what;
        // The fault is compared too, because a newer version and an overlong text must be told
        // apart from a broken code.
        EXPECT_EQ(read.fault, c.fault) << c.what;
        EXPECT_TRUE(read.why.starts_with("race code: ")) << c.what << ": " << read.why;
    }
}

}  // namespace
}  // namespace starhop
