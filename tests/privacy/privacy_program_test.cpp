// The privacy window in the real program, as a player meets it on a first run: nothing is
// sent until the policy is accepted, refusing quits, and turning personalised ads off
// makes every later ad request ask for non-personalised ones. The runner's toggle action
// taps the toggle that a window holds in a field.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace fs = std::filesystem;

namespace {

// The running test's name as one folder's name: a case of a table has a "/" in it.
std::string folderName() {
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
}

class FirstRun : public testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() /
                   ("starhop-privacy-" + std::to_string(::getpid()) + "-" + folderName());

    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // The trace of a headless run of the script on a fresh memory store.
    std::vector<nlohmann::json> play(const std::string& script, const std::string& more = "") {
        const fs::path file = dir / "script.json";
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the program opens it.
        std::ofstream(file) << script;
        // The trace goes to standard output and the errors to a file, which keeps the output pure
        // JSON; any other line there would make parse throw.
        result = testing_support::runProgram(
            "",
            "--headless --memory-store --seed 3 --trace - --script " + file.string() + " " + more,
            dir / "stderr.txt");
        std::vector<nlohmann::json> lines;
        std::istringstream out(result.out);
        for (std::string line; std::getline(out, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    static std::vector<nlohmann::json> only(const std::vector<nlohmann::json>& lines,
                                            const std::string& ev) {
        std::vector<nlohmann::json> found;
        for (const auto& line : lines)
            if (line["ev"] == ev)
                found.push_back(line);
        return found;
    }

    // Belongs to the latest play(); the exit code and error text are read from here.
    testing_support::ProgramResult result;
};

// The personalised-ads switch shows only once the policy is accepted: the player accepts,
// then turns personalised ads off in the policy opened again from the settings.
TEST_F(FirstRun, NothingIsSentBeforeAcceptingAndRequestsCarryNpaOneOncePersonalisedAdsAreOff) {
    const auto lines = play(R"([
        {"at": 0.5, "toggle": "PrivacyPolicy.AgreeTggl", "on": true},
        {"at": 0.7, "press": "PrivacyPolicy.Agree"},
        {"at": 1.2, "press": "Settings.Open"},
        {"at": 1.6, "press": "PrivacyPolicy.Open"},
        {"at": 2.0, "toggle": "PrivacyPolicy.PersonalizedAdsTggl", "on": false},
        {"at": 2.2, "press": "PrivacyPolicy.Agree"},
        {"at": 2.6, "press": "GameController.StartGame"},
        {"at": 5.5, "press": "Pause.Open"},
        {"at": 6.0, "press": "Pause.Restart"},
        {"at": 6.5, "ad": "close"}
    ])",
                            "--set saveKey=1 --seconds 8");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto toggles = only(lines, "toggle");
    ASSERT_EQ(toggles.size(), 2u);
    for (const auto& toggle : toggles)
        EXPECT_EQ(toggle["set"], true) << toggle.dump();
    std::size_t accepted = 0;
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i]["ev"] == "window" && lines[i]["type"] == "PrivacyPolicy" &&
            lines[i]["state"] == "close") {
            if (!accepted)
                accepted = i;
            chosen = i;
        }
    ASSERT_GT(chosen, accepted) << "the policy closes twice";
    std::size_t laterRequests = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i]["ev"] == "analytics") {
            EXPECT_GT(i, accepted) << lines[i].dump();
        }
        if (i > chosen && lines[i]["ev"] == "ad" && lines[i]["what"] == "requested" &&
            lines[i]["service"] == "ads") {
            EXPECT_EQ(lines[i]["npa"], "1") << lines[i].dump();
            ++laterRequests;
        }
    }
    EXPECT_GE(laterRequests, 1u) << "the closed interstitial asks for a new one";
    EXPECT_FALSE(only(lines, "analytics").empty());
}

struct StartingConsent {
    const char* name;
    const char* stored;
    const char* npa;  // of every request of both services
};

class ConsentOfBothServices : public FirstRun,
                              public testing::WithParamInterface<StartingConsent> {};

// The reserve service starts with the main one, in the first frame: it loads with the same
// consent, non-personalised until the policy is accepted with personalised ads allowed.
TEST_P(ConsentOfBothServices, TheReserveServiceLoadsWithTheSameConsentAsTheMainOne) {
    const auto lines = play("[]", std::string(GetParam().stored) + " --frames 10");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::set<std::string> services;
    for (const auto& ad : only(lines, "ad")) {
        if (ad["what"] != "requested")
            continue;
        services.insert(ad["service"].get<std::string>());
        EXPECT_EQ(ad["npa"], GetParam().npa) << ad.dump();
    }
    EXPECT_EQ(services, (std::set<std::string>{"ads", "reserve"}));
}

INSTANTIATE_TEST_SUITE_P(
    Starts, ConsentOfBothServices,
    testing::Values(StartingConsent{"NotYetAccepted", "", "1"},
                    StartingConsent{"AcceptedPersonalised", "--set PrivacyAgree_SaveKey=1", "0"},
                    StartingConsent{"AcceptedNotPersonalised",
                                    "--set PrivacyAgree_SaveKey=1 --set PersonalizedAds_SaveKey=0",
                                    "1"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(FirstRun, RefusingQuitsAndStoresTheRefusal) {
    const auto lines = play(R"([{"at": 0.5, "press": "PrivacyPolicy.Waiver"}])", "--seconds 5");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto quit = only(lines, "quit");
    ASSERT_EQ(quit.size(), 1u);
    // The run may last 5 seconds, so a quit before 1.0 comes from the refusal at 0.5 and not from
    // the time limit.
    EXPECT_LT(quit[0]["t"].get<double>(), 1.0);
    bool refusalStored = false;
    // Each write of the key overwrites the result, so the last one decides.
    for (const auto& store : only(lines, "store"))
        if (store["key"] == "PrivacyAgree_SaveKey")
            refusalStored = store["value"] == 0;
    EXPECT_TRUE(refusalStored);
    EXPECT_TRUE(only(lines, "analytics").empty());
}

TEST_F(FirstRun, AToggleActionNamesAFieldThatHoldsAToggle) {
    // MainObjects is a field of the window but holds a plain object, so the program must name it
    // as unknown and end with code 2.
    play(R"([{"at": 0.5, "toggle": "PrivacyPolicy.MainObjects", "on": true}])", "--seconds 1");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("unknown toggle \"PrivacyPolicy.MainObjects\""), std::string::npos)
        << result.err;
}

}  // namespace
