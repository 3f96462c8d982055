// The command line: good options are taken as given, bad ones refused with a message that
// names the option.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/options.h"

using starhop::app::parseOptions;

namespace {

// The values are picked for their awkward forms: a repeated --set, a negative number after the
// equals sign, and a lone "-" that must be taken as the trace's path and not as an option.
TEST(Options, TakesEveryDocumentedOption) {
    auto parsed = parseOptions({"--headless", "--fps", "30", "--memory-store", "--set", "saveKey=1",
                                "--set", "CoinCountSaveKey=-5", "--lang", "Russian", "--seed", "42",
                                "--script", "s.json", "--trace", "-", "--seconds", "2.5"});
    ASSERT_TRUE(parsed) << parsed.error();
    const auto& o = *parsed;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.fps, 30);
    EXPECT_TRUE(o.memoryStore);
    // Both pairs are kept, in the order given.
    EXPECT_EQ(o.stored,
              (std::vector<std::pair<std::string, int>>{{"saveKey", 1}, {"CoinCountSaveKey", -5}}));
    EXPECT_EQ(o.language, "Russian");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.scriptPath, "s.json");
    EXPECT_EQ(o.tracePath, "-");
    EXPECT_EQ(o.seconds, 2.5);
}

// The per-race values and the shuffle seed have their own places and must not leak into the
// general ones, which stay empty here. "human:0.3:0.05" splits at the colons into kind, reaction
// and jitter.
TEST(Options, TakesTheBalanceLabsOptions) {
    auto parsed = parseOptions({"--headless", "--set-each-race", "saveKey_winkatka=12",
                                "--set-each-race", "saveKey=1", "--shuffle-seed", "7", "--autoplay",
                                "--tapper", "human:0.3:0.05", "--continue-by-video"});
    ASSERT_TRUE(parsed) << parsed.error();
    const auto& o = *parsed;
    EXPECT_TRUE(o.stored.empty());
    EXPECT_EQ(o.storedEachRace,
              (std::vector<std::pair<std::string, int>>{{"saveKey_winkatka", 12}, {"saveKey", 1}}));
    EXPECT_EQ(o.shuffleSeed, 7u);
    EXPECT_EQ(o.seed, std::nullopt) << "the general source stays unseeded";
    ASSERT_TRUE(o.tapper);
    EXPECT_EQ(o.tapper->kind, starhop::app::TapperChoice::Kind::Human);
    // Exact equality holds because the text and the literal both round to the same nearest double.
    EXPECT_EQ(o.tapper->reactionSeconds, 0.3);
    EXPECT_EQ(o.tapper->jitterSeconds, 0.05);
    EXPECT_TRUE(o.continueByVideo);
}

// Sets the locale variables for one test and puts back what was there.
class LocaleEnvironment {
public:
    // LC_ALL outranks LANG in the POSIX order, so the English LANG set here shows whether the
    // parser honours that order.
    explicit LocaleEnvironment(const char* lcAll) {
        for (const char* name : kNames) {
            const char* was = ::getenv(name);
            // The value is copied, since the text behind getenv may not outlive the unsetenv that
            // follows.
            saved_.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
            ::unsetenv(name);
        }
        ::setenv("LANG", "en_US.UTF-8", 1);
        ::setenv("LC_ALL", lcAll, 1);
    }
    ~LocaleEnvironment() {
        // A variable that was unset is removed again and not set to an empty string, which is a
        // different state.
        for (const auto& [name, was] : saved_) {
            if (was)
                ::setenv(name, was->c_str(), 1);
            else
                ::unsetenv(name);
        }
    }

private:
    // All the names the constructor touches are listed here, so the destructor restores each one.
    // They are literals, so saved_ may hold bare pointers.
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// Only --headless switches the default to English; --seconds alone does not, and --lang wins in
// both modes.
TEST(Options, TheLanguageIsTheEnvironmentsForTheWindowAndEnglishForTheRunnerUnlessGiven) {
    LocaleEnvironment german("de_DE.UTF-8");
    EXPECT_EQ(parseOptions({})->language, "German");
    EXPECT_EQ(parseOptions({"--seconds", "1"})->language, "German")
        << "a screenshot shows what the window would";
    EXPECT_EQ(parseOptions({"--headless"})->language, "English");
    EXPECT_EQ(parseOptions({"--lang", "Japanese"})->language, "Japanese");
    EXPECT_EQ(parseOptions({"--headless", "--lang", "Russian"})->language, "Russian");
}

// One refused command line and a piece of text that its message must contain.
struct BadOptions {
    std::vector<std::string> args;
    const char* mentions;
};

class RefusedOptions : public testing::TestWithParam<BadOptions> {};

TEST_P(RefusedOptions, NameWhatIsWrong) {
    auto parsed = parseOptions(GetParam().args);
    // Must stop here on success, because error() has a meaning only when parsing failed.
    ASSERT_FALSE(parsed);
    EXPECT_NE(parsed.error().find(GetParam().mentions), std::string::npos) << parsed.error();
}

// Covers missing values, wrong types, ranges, options that exclude each other and options that
// need another. 99999999999 is well formed but exceeds 2147483647, the largest 32-bit int, and
// "=3" has a value but no key.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedOptions,
    testing::Values(
        BadOptions{{"--fps", "0"}, "--fps"}, BadOptions{{"--fps", "abc"}, "--fps"},
        BadOptions{{"--fps"}, "--fps"}, BadOptions{{"--set", "noequals"}, "--set"},
        BadOptions{{"--set", "key=1.5"}, "--set"}, BadOptions{{"--set", "=3"}, "--set"},
        BadOptions{{"--set", "k=99999999999"}, "--set"},
        BadOptions{{"--lang", "Klingon"}, "--lang"}, BadOptions{{"--seed", "-1"}, "--seed"},
        BadOptions{{"--seconds", "-2"}, "--seconds"}, BadOptions{{"--seconds", "nan"}, "--seconds"},
        BadOptions{{"--frames", "0"}, "--frames"},
        BadOptions{{"--seconds", "1", "--frames", "2"}, "exclude"},
        BadOptions{{"--store", "x", "--memory-store"}, "exclude"}, BadOptions{{"--wat"}, "--wat"},
        BadOptions{{"--set-each-race", "saveKey"}, "--set-each-race"},
        BadOptions{{"--shuffle-seed", "x"}, "--shuffle-seed"},
        BadOptions{{"--autoplay", "--tapper", "lazy"}, "--tapper lazy"},
        BadOptions{{"--tapper", "rhythm"}, "--tapper needs --autoplay"},
        BadOptions{{"--continue-by-video"}, "--continue-by-video needs --autoplay"}));

}  // namespace
