// The command line: good options are taken as given, bad ones refused with a message that
// names the option.

#include <gtest/gtest.h>

#include "app/options.h"

using starhop::app::parseOptions;

namespace {

TEST(Options, TakesEveryDocumentedOption) {
    auto parsed = parseOptions({"--headless", "--fps", "30", "--memory-store", "--set", "saveKey=1",
                                "--set", "CoinCountSaveKey=-5", "--lang", "Russian", "--seed", "42",
                                "--script", "s.json", "--trace", "-", "--seconds", "2.5"});
    ASSERT_EQ(parsed.error, "");
    const auto& o = parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.fps, 30);
    EXPECT_TRUE(o.memoryStore);
    EXPECT_EQ(o.stored,
              (std::vector<std::pair<std::string, int>>{{"saveKey", 1}, {"CoinCountSaveKey", -5}}));
    EXPECT_EQ(o.language, "Russian");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.scriptPath, "s.json");
    EXPECT_EQ(o.tracePath, "-");
    EXPECT_EQ(o.seconds, 2.5);
}

struct BadOptions {
    std::vector<std::string> args;
    const char* mentions;
};

class RefusedOptions : public testing::TestWithParam<BadOptions> {};

TEST_P(RefusedOptions, NameWhatIsWrong) {
    auto parsed = parseOptions(GetParam().args);
    EXPECT_NE(parsed.error.find(GetParam().mentions), std::string::npos) << parsed.error;
}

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
        BadOptions{{"--store", "x", "--memory-store"}, "exclude"}, BadOptions{{"--wat"}, "--wat"}));

}  // namespace
