// A race code through the runner, as a friend receives it: the race it rebuilds, the
// computer racers replayed frame for frame, the ghost's moments, and the codes refused with
// the normal race going on and the stored progress untouched.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/program_run.h"

namespace fs = std::filesystem;

namespace {

using Events = std::vector<nlohmann::json>;

Events traceOf(const std::string& out) {
    Events events;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        auto json = nlohmann::json::parse(line, nullptr, false);
        if (!json.is_discarded())
            events.push_back(std::move(json));
    }
    return events;
}

Events named(const Events& events, const std::string& ev) {
    Events found;
    for (const auto& e : events)
        if (e.value("ev", "") == ev)
            found.push_back(e);
    return found;
}

// Each computer racer's hops and deaths, in frames since the race began.
using Moment = std::tuple<std::string, std::string, int, long>;
std::vector<Moment> computerRacers(const Events& events) {
    const Events connect = named(events, "connect");
    EXPECT_FALSE(connect.empty());
    const long begun = connect.empty() ? 0 : connect.front()["frame"].get<long>();
    std::vector<Moment> moments;
    for (const auto& e : events) {
        const std::string ev = e.value("ev", "");
        if ((ev == "hop" || ev == "death") && e["racer"] != "Player")
            moments.emplace_back(e["racer"], ev, e.value("to", -1), e["frame"].get<long>() - begun);
    }
    return moments;
}

class RaceReplay : public testing::Test {
protected:
    fs::path dir =
        fs::temp_directory_path() / ("starhop-replay-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    Events run(const std::string& args, const std::string& script = "") {
        std::string all =
            "--headless --memory-store --set saveKey=1 --set PrivacyAgree_SaveKey=1 " + args +
            " --trace -";
        if (!script.empty()) {
            std::ofstream(dir / "script.json") << script;
            all += " --script " + (dir / "script.json").string();
        }
        testing_support::ProgramResult result =
            testing_support::runProgram("", all, dir / "stderr.txt");
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return traceOf(result.out);
    }
};

// A friend at six finished races, whose table is shuffled, shares the race from the win
// window; the player, at none, races it with a seed of their own.
TEST_F(RaceReplay, ACodeRebuildsTheRaceAndReplaysTheComputerRacersAndTheFriend) {
    const std::string friendRun =
        "--set saveKey_winkatka=6 --seed 3 --shuffle-seed 4 --autoplay --races 1";
    const Events original = run(friendRun);
    const Events win = named(original, "finish");
    ASSERT_FALSE(win.empty());
    const double finishedAt = win.back()["t"].get<double>();
    const Events shared = run(friendRun, R"([{"at": )" + std::to_string(finishedAt + 0.005) +
                                             R"(, "press": "Challenge.Share"}])");
    const Events codes = named(shared, "race_code");
    ASSERT_EQ(codes.size(), 1u);
    const std::string code = codes.front()["code"];

    const Events raced = run("--seed 77 --seconds 20 --race " + code,
                             R"([{"at": 0.5, "press": "GameController.StartGame"}])");
    EXPECT_EQ(named(raced, "path").front(), named(original, "path").front());
    EXPECT_EQ(computerRacers(raced), computerRacers(original));

    // The ghost hops as the friend did and finishes at the friend's time.
    const long begun = named(original, "connect").front()["frame"];
    std::vector<std::pair<int, long>> friendHops;
    for (const auto& hop : named(original, "hop"))
        if (hop["racer"] == "Player")
            friendHops.emplace_back(hop["to"].get<int>(), hop["frame"].get<long>() - begun);
    std::vector<std::pair<int, long>> ghostHops;
    const long racedBegun = named(raced, "connect").front()["frame"];
    double ghostFinish = -1;
    for (const auto& ghost : named(raced, "ghost")) {
        if (ghost["what"] == "hop")
            ghostHops.emplace_back(ghost["to"].get<int>(), ghost["frame"].get<long>() - racedBegun);
        if (ghost["what"] == "finish")
            ghostFinish = ghost["seconds"];
    }
    EXPECT_EQ(ghostHops, friendHops);
    const long friendFinish = win.back()["frame"].get<long>() - begun;
    EXPECT_NEAR(ghostFinish, friendFinish / 60.0, 0.001);
}

TEST_F(RaceReplay, ARefusedCodeSaysWhyInThePlayersLanguageAndTheRaceIsTheUsualOne) {
    const std::string script = R"([{"at": 0.5, "press": "GameController.StartGame"}])";
    const Events usual = run("--seed 8 --seconds 4", script);
    const struct {
        std::string code;
        std::string lang;
        std::string notice;
    } cases[] = {
        {"AQYDAAAAAQ8OBwoJAwsMAA0E", "English", "This race code is broken or incomplete"},
        {"not*a*code", "Russian", "Этот код гонки повреждён или неполон"},
        {std::string(1300, 'A'), "German", "Dieser Renncode ist zu lang"},
        // Version 2 of the smallest record, with a checksum that holds.
        {"AgADAAAAAAABEQAAAAANApfR", "French",
         "Ce code de course demande une version plus récente du jeu"},
    };
    for (const auto& c : cases) {
        const Events refused =
            run("--seed 8 --seconds 4 --lang " + c.lang + " --race " + c.code, script);
        const Events toasts = named(refused, "toast");
        ASSERT_FALSE(toasts.empty()) << c.code;
        EXPECT_EQ(toasts.front()["text"], c.notice) << c.code;
        EXPECT_EQ(named(refused, "path").front(), named(usual, "path").front()) << c.code;
        EXPECT_EQ(computerRacers(refused), computerRacers(usual)) << c.code;
        EXPECT_TRUE(named(refused, "ghost").empty()) << c.code;
    }
}

// The ghost is counted by nothing: a player who races it to the finish gets the place, the
// coins and the finished-race count of the computer racers alone.
TEST_F(RaceReplay, AFriendsRaceChangesTheStoreOnlyAsTheRacePlayedDoes) {
    const Events friendRace = run("--seed 3 --autoplay --races 1 --set saveKey_winkatka=2");
    const Events win = named(friendRace, "finish");
    ASSERT_FALSE(win.empty());
    const Events shared =
        run("--seed 3 --autoplay --races 1 --set saveKey_winkatka=2",
            R"([{"at": )" + std::to_string(win.back()["t"].get<double>() + 0.005) +
                R"(, "press": "Challenge.Share"}])");
    ASSERT_EQ(named(shared, "race_code").size(), 1u);
    const std::string code = named(shared, "race_code").front()["code"];

    const Events raced = run("--seed 5 --autoplay --races 1 --race " + code);
    Events stores = named(raced, "store");
    Events places = named(raced, "finish");
    ASSERT_FALSE(places.empty());
    int botsAhead = 0;
    for (const auto& finish : places)
        if (finish["racer"] != "Player")
            ++botsAhead;
        else
            break;
    EXPECT_EQ(places.back()["racer"], "Player");
    EXPECT_EQ(places.back()["place"], botsAhead + 1);
    // A friend at two finished races, a player at none: the player's count goes to 1.
    bool counted = false;
    for (const auto& write : stores) {
        EXPECT_NE(write["key"], "saveKeyChoosen");
        if (write["key"] == "saveKey_winkatka") {
            EXPECT_EQ(write["value"], 1);
            counted = true;
        }
    }
    EXPECT_TRUE(counted);
    for (const auto& event : named(raced, "analytics")) {
        const std::string name = event["name"];
        EXPECT_FALSE(name.starts_with("EV_START_2") || name.starts_with("EV_WIN_2"))
            << "the friend's level reached the analytics: " << name;
    }
}

}  // namespace
