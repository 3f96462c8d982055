// The crash drill of the settings store: the real program buys skins and finishes races
// on a store file, and is killed (SIGKILL) at random moments.
// After every kill the file must pass SQLite's integrity check and hold exactly the state
// after some whole number of those actions, as an uninterrupted run of the same script
// shows them frame by frame: never coins charged without the skin, never a finish counted
// without its coins, never a value going back. STARHOP_KILL_TRIALS sets the number of
// kills (scripts/kill-drill runs a thousand), five runs at a time.
//
// Two copies started at once on one file through two paths to it (a symbolic link, a hard
// link): the second to come must be refused and play on a memory store, so that the file
// ends as one whole run, or as two whole runs one after the other when the first had ended
// before the second began; never with the progress of one copy lost. A tenth as many
// trials as kills.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using State = std::map<std::string, long long>;

// Four purchases in the shop, opened in the first frame before the autoplay can start the
// race, then the races: each action a transaction of its own, the first finish (of the
// lesson's race) also ending the lesson.
constexpr const char* kScript = R"([
    {"at": 0, "press": "Window.Open"},
    {"at": 0.05, "press": "SkinItem.BuyOrChoose", "index": 1},
    {"at": 0.1, "press": "Skins.onClick_Buy"},
    {"at": 0.15, "press": "SkinItem.BuyOrChoose", "index": 2},
    {"at": 0.2, "press": "Skins.onClick_Buy"},
    {"at": 0.25, "press": "SkinItem.BuyOrChoose", "index": 3},
    {"at": 0.3, "press": "Skins.onClick_Buy"},
    {"at": 0.35, "press": "SkinItem.BuyOrChoose", "index": 4},
    {"at": 0.4, "press": "Skins.onClick_Buy"},
    {"at": 0.45, "press": "Window.Close"}
])";

void exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK)
        << (message != nullptr ? message : "");
}

// Opened read-write, as the game opens it, so that a transaction cut short rolls back.
// Empty, with the answer in *integrity, when the file cannot be read.
State readStore(const fs::path& file, std::string* integrity) {
    State state;
    *integrity = "cannot open";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* rows = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &rows, nullptr) == SQLITE_OK &&
            sqlite3_step(rows) == SQLITE_ROW)
            *integrity = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
        sqlite3_finalize(rows);
        sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &rows, nullptr);
        while (sqlite3_step(rows) == SQLITE_ROW)
            state[reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))] =
                sqlite3_column_int64(rows, 1);
        sqlite3_finalize(rows);
    }
    sqlite3_close(db);
    return state;
}

std::string describe(const State& state) {
    std::string text;
    for (const auto& [key, value] : state)
        text += key + "=" + std::to_string(value) + " ";
    return text;
}

int trials() {
    const char* asked = std::getenv("STARHOP_KILL_TRIALS");
    return asked != nullptr && std::atoi(asked) > 0 ? std::atoi(asked) : 50;
}

class StoreKillDrill : public ::testing::Test {
protected:
    void SetUp() override {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(seed_.c_str(), &db), SQLITE_OK);
        exec(db, "CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER)");
        exec(db,
             "INSERT INTO settings VALUES ('CoinCountSaveKey', 5000), "
             "('PrivacyAgree_SaveKey', 1)");
        sqlite3_close(db);
        std::ofstream(dir_.path() / "script.json") << kScript;
        const std::string state = "XDG_STATE_HOME=" + (dir_.path() / "state").string();
        const std::string data = "XDG_DATA_HOME=" + (dir_.path() / "data").string();
        environment_ = {state, data};
        for (char** variable = environ; *variable != nullptr; ++variable)
            if (std::string_view(*variable).rfind("XDG_", 0) != 0)
                environment_.emplace_back(*variable);
    }

    // A run of the script on a fresh copy of the seed store; the caller waits for it.
    pid_t start(const fs::path& store, const std::string& trace) {
        fs::copy_file(seed_, store, fs::copy_options::overwrite_existing);
        return run(store, trace);
    }

    // A run of the script on the store as it stands, with more options after the others.
    pid_t run(const fs::path& store, const std::string& trace,
              const std::vector<std::string>& more = {}) {
        std::vector<std::string> args = {STARHOP_BIN,
                                         "--headless",
                                         "--store",
                                         store.string(),
                                         "--seed",
                                         "5",
                                         "--autoplay",
                                         "--races",
                                         "2",
                                         "--script",
                                         (dir_.path() / "script.json").string(),
                                         "--trace",
                                         trace};
        args.insert(args.end(), more.begin(), more.end());
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        envp.reserve(environment_.size() + 1);
        for (std::string& variable : environment_)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        pid_t child = -1;
        EXPECT_EQ(posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&quiet);
        return child;
    }

    // The states of an uninterrupted run: the seed's, then one after each frame that
    // stored something, in order.
    std::vector<State> statesOfAWholeRun(Clock::duration* took) {
        const fs::path store = dir_.path() / "whole.sqlite";
        const fs::path trace = dir_.path() / "whole.jsonl";
        const Clock::time_point began = Clock::now();
        const pid_t child = start(store, trace.string());
        int status = 0;
        waitpid(child, &status, 0);
        *took = Clock::now() - began;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        std::string integrity;
        std::vector<State> states = {readStore(seed_, &integrity)};
        std::ifstream lines(trace);
        long long frame = -1;
        for (std::string line; std::getline(lines, line);) {
            const nlohmann::json event = nlohmann::json::parse(line);
            if (event["ev"] != "store")
                continue;
            if (event["frame"] != frame) {
                states.push_back(states.back());
                frame = event["frame"];
            }
            states.back()[event["key"]] = event["value"];
        }
        EXPECT_EQ(readStore(store, &integrity), states.back()) << "the trace tells every write";
        return states;
    }

    fs::path storeOf(int run) const {
        return dir_.path() / ("killed-" + std::to_string(run) + ".sqlite");
    }

    testing_support::TempDir dir_{"starhop-kill-drill"};
    fs::path seed_ = dir_.path() / "seed.sqlite";
    std::vector<std::string> environment_;
};

TEST_F(StoreKillDrill, AKilledRunLeavesAWholeStateFromBeforeOrAfterEachAction) {
    Clock::duration whole{};
    const std::vector<State> states = statesOfAWholeRun(&whole);
    // Seed, four purchases, two finishes.
    ASSERT_EQ(states.size(), 7u);
    ASSERT_EQ(states.back().at("saveKey_winkatka"), 2);
    ASSERT_EQ(states.back().at("saveKeySkins4"), 1);

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<long long> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(whole).count() * 11 / 10);
    std::set<std::size_t> reached;
    int failures = 0;
    const int count = trials();
    // Several runs side by side, each on a store of its own and killed at its own moment,
    // keep the drill short even where the program starts slowly (the sanitizer build).
    constexpr int kSideBySide = 5;
    for (int first = 0; first < count; first += kSideBySide) {
        const int runs = std::min(kSideBySide, count - first);
        std::vector<pid_t> children;
        std::vector<std::pair<long long, int>> moments;
        const Clock::time_point began = Clock::now();
        for (int run = 0; run < runs; ++run) {
            children.push_back(start(storeOf(run), "/dev/null"));
            moments.emplace_back(moment(random), run);
        }
        std::sort(moments.begin(), moments.end());
        for (const auto& [at, run] : moments) {
            std::this_thread::sleep_until(began + std::chrono::microseconds(at));
            kill(children[static_cast<std::size_t>(run)], SIGKILL);
        }
        for (const pid_t child : children)
            waitpid(child, nullptr, 0);

        for (int run = 0; run < runs; ++run) {
            std::string integrity;
            const State found = readStore(storeOf(run), &integrity);
            const auto match = std::find(states.begin(), states.end(), found);
            if (integrity != "ok" || match == states.end()) {
                if (++failures <= 3)
                    ADD_FAILURE() << "kill " << first + run << ": integrity " << integrity
                                  << ", state " << describe(found);
                continue;
            }
            reached.insert(static_cast<std::size_t>(match - states.begin()));
        }
    }
    std::cout << "[ drill    ] " << count << " kills, " << failures << " failures, "
              << reached.size() << " of " << states.size() << " states met\n";
    EXPECT_EQ(failures, 0);
}

// Whether the run's trace tells that it found the store in use.
bool wasRefused(const fs::path& trace) {
    std::ifstream lines(trace);
    for (std::string line; std::getline(lines, line);)
        if (line.find("\"ev\":\"toast\"") != std::string::npos &&
            line.find("already running") != std::string::npos)
            return true;
    return false;
}

TEST_F(StoreKillDrill, TwoCopiesThroughTwoPathsToOneFileNeverBothWriteIt) {
    const auto waitFor = [](pid_t child) {
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    // A copy refused the file plays on a memory store: with the policy accepted there too,
    // its races end as the other's do (the value stored is the seed's own).
    const std::vector<std::string> accepted = {"--set", "PrivacyAgree_SaveKey=1"};
    // What one whole run leaves, and two whole runs one after the other.
    const fs::path reference = dir_.path() / "reference.sqlite";
    fs::copy_file(seed_, reference, fs::copy_options::overwrite_existing);
    std::string integrity;
    ASSERT_TRUE(waitFor(run(reference, "/dev/null", accepted)));
    const State oneRun = readStore(reference, &integrity);
    ASSERT_TRUE(waitFor(run(reference, "/dev/null", accepted)));
    const State twoRuns = readStore(reference, &integrity);
    ASSERT_NE(oneRun, twoRuns);

    const int count = std::max(2, trials() / 10);
    int failures = 0;
    int refusals = 0;
    for (int trial = 0; trial < count; ++trial) {
        const fs::path store = dir_.path() / "linked.sqlite";
        const fs::path link = dir_.path() / "other-path.sqlite";
        fs::remove(link);
        fs::copy_file(seed_, store, fs::copy_options::overwrite_existing);
        const bool symbolic = trial % 2 == 0;
        if (symbolic)
            fs::create_symlink(store, link);
        else
            fs::create_hard_link(store, link);
        const fs::path firstTrace = dir_.path() / "first.jsonl";
        const fs::path secondTrace = dir_.path() / "second.jsonl";
        const pid_t first = run(store, firstTrace.string(), accepted);
        const pid_t second = run(link, secondTrace.string(), accepted);
        const bool ended = waitFor(first) && waitFor(second);
        const int refused = int(wasRefused(firstTrace)) + int(wasRefused(secondTrace));
        refusals += refused;
        const State found = readStore(store, &integrity);
        const bool whole = refused == 1 ? found == oneRun : refused == 0 && found == twoRuns;
        if (!ended || integrity != "ok" || !whole) {
            if (++failures <= 3)
                ADD_FAILURE() << "trial " << trial
                              << (symbolic ? " (symbolic link)" : " (hard link)") << ": " << refused
                              << " refused, integrity " << integrity << ", state "
                              << describe(found);
        }
    }
    std::cout << "[ drill    ] " << count << " pairs through links, " << failures << " failures, "
              << refusals << " second copies refused\n";
    EXPECT_EQ(failures, 0);
}

}  // namespace
