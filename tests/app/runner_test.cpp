// The runner as QA uses it: the real program, its exit codes, its messages and its trace.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// What one finished run of the program left behind. The exit code stays -1 until a run fills it
// in, so an unused Result cannot pass for a success. With "--trace -" among the arguments, out
// holds the trace, one JSON object a line.
struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;

    // Gives the trace's events of one kind, in the order they were written. The third argument of
    // parse turns exceptions off: a line that is not JSON comes back discarded and is skipped. A
    // line that does parse has to be an object, for value() throws on any other kind of JSON.
    std::vector<nlohmann::json> events(const std::string& ev) const {
        std::vector<nlohmann::json> found;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            auto json = nlohmann::json::parse(line, nullptr, false);
            if (!json.is_discarded() && json.value("ev", "") == ev)
                found.push_back(json);
        }
        return found;
    }
};

// Gives each test a folder of its own for scripts, stores and the error output, and starts the
// program as a separate process, so that tests share no state but the assets.
class Runner : public testing::Test {
protected:
    // The process id and the test's name together keep apart test processes that run side by side,
    // and the tests within one process.
    fs::path dir =
        fs::temp_directory_path() / ("starhop-runner-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override { fs::create_directories(dir); }
    // Runs after a failed ASSERT or a skip as well, so a folder does not outlive its test.
    void TearDown() override { fs::remove_all(dir); }

    // Creates the folders on the way, so a name like "assets/scenes/race.json" works without
    // preparation. The stream is a temporary: it is flushed and closed at the end of its
    // statement, before a program started afterwards can read the file.
    fs::path write(const std::string& name, const std::string& text) {
        fs::path path = dir / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
        return path;
    }

    // The environment goes in as "NAME=value", as for STARHOP_ASSETS_DIR below; left empty, it
    // adds no setting. A run that fails is not reported here, so a test has to check exitCode
    // itself.
    Result runStarhop(const std::string& args, const std::string& env = "") {
        testing_support::ProgramResult run =
            testing_support::runProgram(env, args, dir / "stderr.txt");
        return Result{run.exitCode, std::move(run.out), std::move(run.err)};
    }
};

TEST_F(Runner, HelpListsEveryOption) {
    Result r = runStarhop("--help");
    EXPECT_EQ(r.exitCode, 0);
    // Written out by hand: a new option is checked only once it is added to this list.
    for (const char* option :
         {"--headless", "--fps", "--store", "--memory-store", "--set", "--lang", "--seed",
          "--script", "--trace", "--seconds", "--frames", "--autoplay", "--help", "--set-each-race",
          "--shuffle-seed", "--tapper", "--continue-by-video", "--frame-time"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

TEST_F(Runner, FrameTimeTellsHowLongTheRunsFramesTook) {
    Result r = runStarhop("--headless --memory-store --frames 30 --frame-time");
    EXPECT_EQ(r.exitCode, 0);
    // The times differ from run to run, so only their shape is matched, while the count of 30 has
    // to be exact. regex_search lets other messages stand around the line.
    EXPECT_TRUE(std::regex_search(
        r.err, std::regex(R"(starhop: 30 frames took [0-9.]+ ms, [0-9.]+ us a frame\n)")))
        << r.err;
}

TEST_F(Runner, ASeededScriptedRunGivesTheSameTraceEveryTime) {
    fs::path script =
        write("script.json", R"([{"at": 0.5, "tap": true}, {"at": 1.5, "tap": true}])");
    std::string args =
        "--headless --memory-store --set saveKey=1 --seed 99 --seconds 3 --trace - "
        "--script " +
        script.string();
    // The same arguments twice, compared byte for byte over the whole output: a clock reading or
    // an unseeded random number in the trace would show up as a difference.
    Result first = runStarhop(args);
    Result second = runStarhop(args);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // Two empty traces would be equal too, so the comparison below needs this check.
    EXPECT_FALSE(first.out.empty());
    EXPECT_EQ(first.out, second.out);
    Result other =
        runStarhop("--headless --memory-store --set saveKey=1 --seed 100 --seconds 3 --trace -");
    // The other run has no script, so its whole trace would differ by the taps alone. Comparing
    // only the path events shows that the seed matters.
    EXPECT_NE(first.events("path"), other.events("path"));
}

// A seeded run's trace as one digest (FNV-1a), with the assets' folder read as <assets>,
// compared with the one stored in tests/app/ under the name. A change of the game's
// behaviour changes it; when that is meant, renew the stored digests with
//     STARHOP_RENEW_DIGEST=1 build/bin/starhop_tests --gtest_filter='Runner.*Digest'
// and commit them with the change.
void expectStoredDigest(const Result& r, const std::string& name) {
    // A failed ASSERT leaves this helper, not the test that called it, so callers call it as their
    // last step.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string trace = r.out;
    const std::string assets = STARHOP_ASSETS_DIR;
    // Each turn searches from the beginning again and replaces one occurrence. It ends because the
    // replacement does not contain the folder's path, which therefore must not be empty or a part
    // of "<assets>". Without this step the digest would depend on where the sources lie on the
    // machine.
    for (std::size_t at; (at = trace.find(assets)) != std::string::npos;)
        trace.replace(at, assets.size(), "<assets>");
    // The 64-bit starting value of FNV-1a. For each byte the exclusive or comes first and the
    // multiplication second, wrapping modulo 2^64, which is well defined for unsigned numbers.
    // Changing either constant or the order makes the stored digests useless.
    std::uint64_t hash = 14695981039346656037ull;
    // Read as unsigned char: a signed one would extend its sign for bytes above 127, such as those
    // of UTF-8 text, and give different digests on different platforms.
    for (unsigned char c : trace)
        hash = (hash ^ c) * 1099511628211ull;
    std::ostringstream digest;
    // Padded to sixteen digits, so a hash of 0xab becomes 00000000000000ab and the text has one
    // length whatever the value.
    digest << std::hex << std::setw(16) << std::setfill('0') << hash;

    // The stored digests are found from the assets' folder, which has to lie beside tests/.
    const fs::path stored = fs::path(STARHOP_ASSETS_DIR).parent_path() / "tests/app" / name;
    // Being set is enough, whatever the value. The skip makes a renewing run show as skipped, so
    // that it is not mistaken for one that compared anything.
    if (std::getenv("STARHOP_RENEW_DIGEST")) {
        std::ofstream(stored) << digest.str() << "\n";
        GTEST_SKIP() << "renewed " << stored << ": " << digest.str();
    }
    // A missing file leaves the expected text empty, which never equals sixteen digits, so a
    // digest not stored yet fails the test. Reading with >> drops the line's end.
    std::ifstream in(stored);
    std::string expected;
    in >> expected;
    EXPECT_EQ(digest.str(), expected)
        << "the trace of the seeded run has changed; if that is meant, renew " << name
        << " (see the comment above expectStoredDigest)";
}

// Four races of the autoplay, ads and windows included.
TEST_F(Runner, ASeededRunKeepsItsStoredDigest) {
    // Short of the fourth win, after which the point data is shuffled from the strong source.
    Result r = runStarhop(
        "--headless --memory-store --set saveKey=1 --set PrivacyAgree_SaveKey=1 --seed 3 "
        "--seconds 34 --autoplay --trace -");
    expectStoredDigest(r, "autoplay_trace.digest");
}

// Another way through the game, all of it by taps on the screen: the lesson of a first
// race, a human-like tapper who dies and takes the last chance by a video, a skin bought
// in the shop before the start, and interstitials closed by their close button once its
// countdown is over. The run is checked to reach each of them, so that the digest holds
// what it is meant to.
TEST_F(Runner, ATappedRunThroughTheLessonKeepsItsStoredDigest) {
    // The purchase is finished by 1.0 s. The 600 coins it is paid from come from the --set below.
    fs::path shop = write("shop.json", R"([
        {"at": 0, "press": "Window.Open"},
        {"at": 0.4, "press": "SkinItem.BuyOrChoose", "index": 1},
        {"at": 0.7, "press": "Skins.onClick_Buy"},
        {"at": 1.0, "press": "Window.Close"}
    ])");
    // Unlike the other seeded runs, this one does not set saveKey; the check for a second tutorial
    // step below makes sure that the lesson really came.
    Result r = runStarhop(
        "--headless --memory-store --set PrivacyAgree_SaveKey=1 --set CoinCountSaveKey=600 "
        "--seed 1 --autoplay --tapper human --continue-by-video --ads interstitialclose=1 "
        "--races 2 --trace - --script " +
        shop.string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Each flag gathers over all events of its kind, so neither their order nor repeats matter.
    bool lesson = false, died = false, continued = false, rewarded = false, bought = false;
    int interstitialsClosed = 0;
    for (const auto& step : r.events("tutorial"))
        lesson = lesson || step["step"] == 2;
    // Other racers' deaths are traced as well; only the player's counts.
    for (const auto& death : r.events("death"))
        died = died || death["racer"] == "Player";
    // The window closing does not tell why it closed, so this counts only together with the
    // rewarded video, as the expectation below joins them.
    for (const auto& window : r.events("window"))
        continued = continued || (window["type"] == "LastChance" && window["state"] == "close");
    for (const auto& write : r.events("store"))
        bought = bought || (write["key"] == "saveKeySkins1" && write["value"] == 1);
    for (const auto& ad : r.events("ad")) {
        // The comparison adds 1 or 0. The count has to be exactly two at the end, so an
        // advertisement left open or one too many fails.
        interstitialsClosed += ad["kind"] == "interstitial" && ad["what"] == "closed";
        rewarded = rewarded || (ad["kind"] == "rewarded" && ad["what"] == "rewarded");
    }
    EXPECT_TRUE(lesson);
    EXPECT_TRUE(died);
    EXPECT_TRUE(continued && rewarded) << "the last chance taken by a video";
    EXPECT_TRUE(bought);
    EXPECT_EQ(interstitialsClosed, 2);
    // Comes after the checks above, so a renewal also reports a run that no longer reaches one of
    // them.
    expectStoredDigest(r, "tapped_trace.digest");
}

TEST_F(Runner, TracesTheSetUpOfARace) {
    Result r = runStarhop(
        "--headless --memory-store --set saveKey=1 --set saveKey_winkatka=2 --seed 5 "
        "--frames 2 --trace -");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto scene = r.events("scene");
    ASSERT_EQ(scene.size(), 1u);
    EXPECT_EQ(scene[0]["name"], "race");
    // The two --set options are traced as store writes themselves; a third event would mean that
    // setting up a race writes to the store.
    EXPECT_EQ(r.events("store").size(), 2u);
    auto path = r.events("path");
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(path[0]["points"].size(), 7u) << "two finished races make seven points";
    auto parks = r.events("park");
    ASSERT_EQ(parks.size(), 5u);
    // All five racers stand at point 0, and their slots follow the order of the events, 0 to 4,
    // with the player in the first.
    for (std::size_t i = 0; i < parks.size(); ++i) {
        EXPECT_EQ(parks[i]["point"], 0);
        EXPECT_EQ(parks[i]["slot"], static_cast<int>(i));
    }
    EXPECT_EQ(parks[0]["racer"], "Player");
}

TEST_F(Runner, StopsAfterTheSecondsAsked) {
    Result r = runStarhop("--headless --memory-store --fps 30 --seconds 2 --trace -");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    int lastFrame = 0;
    std::istringstream lines(r.out);
    // Unlike events(), this parse throws on a line that is not JSON, so the trace must hold
    // nothing else, and each line needs a frame number.
    for (std::string line; std::getline(lines, line);)
        lastFrame = nlohmann::json::parse(line)["frame"].get<int>();
    // Two seconds at 30 frames a second make 60 frames, so no event may carry a higher number.
    EXPECT_LE(lastFrame, 60);
}

// A run that has to be refused: its arguments, the exit code, and a piece of text that the error
// output must contain. The name only labels failures.
struct BadRun {
    const char* name;
    std::string args;
    int exitCode;
    const char* mentions;
};

TEST_F(Runner, APressByIndexReachesAButtonAmongThoseBoundAlike) {
    // Every cell of the shop's list is bound to the same handler; the second is the first
    // paid skin.
    fs::path script = write("buy.json", R"([
        {"at": 0.2, "press": "Window.Open"},
        {"at": 0.4, "press": "SkinItem.BuyOrChoose", "index": 1},
        {"at": 0.6, "press": "Skins.onClick_Buy"}
    ])");
    Result r = runStarhop(
        "--headless --memory-store --set saveKey=1 --set PrivacyAgree_SaveKey=1 "
        "--set CoinCountSaveKey=10000 --seconds 1 --trace - --script " +
        script.string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    bool owned = false, chosen = false;
    // Buying writes both the ownership and the choice; the two writes are accepted in either
    // order.
    for (const auto& write : r.events("store")) {
        owned = owned || (write["key"] == "saveKeySkins1" && write["value"] == 1);
        chosen = chosen || (write["key"] == "saveKeyChoosen" && write["value"] == 1);
    }
    EXPECT_TRUE(owned) << r.out;
    EXPECT_TRUE(chosen) << r.out;
    // Exactly one, so that a purchase paid twice would fail.
    EXPECT_EQ(r.events("coins").size(), 1u);
}

// The script's input meets the gate a player's does: nothing behind the privacy window of
// a first start, no tap through the pause window, and nothing but the ad while it is up.
TEST_F(Runner, TracesWhatTheInputGateTurnsAway) {
    // Nothing is set in the store for this run, so the privacy window is up when the press and the
    // tap arrive.
    fs::path firstStart = write("first.json", R"([
        {"at": 0.5, "press": "GameController.StartGame"},
        {"at": 0.6, "tap": true}
    ])");
    Result r = runStarhop("--headless --memory-store --seconds 1 --trace - --script " +
                          firstStart.string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.events("press").size(), 1u);
    // A refused press is still traced, with clicked false and the reason, which is how the test
    // tells a refusal from a press that was lost.
    EXPECT_EQ(r.events("press")[0]["clicked"], false);
    EXPECT_EQ(r.events("press")[0]["reason"], "behind a window");
    ASSERT_EQ(r.events("tap").size(), 1u);
    EXPECT_EQ(r.events("tap")[0]["reason"], "behind a window");
    // No connecting began, so the start button behind the window was really not pressed.
    EXPECT_TRUE(r.events("connect").empty());

    // The tap at 3.8 falls while the pause window is open and the one at 4.5 while the
    // advertisement of the restart is up, so the two are refused for different reasons. The back
    // key at 5.0 then has something to close.
    fs::path paused = write("paused.json", R"([
        {"at": 0.5, "press": "GameController.StartGame"},
        {"at": 3.5, "press": "Pause.Open"},
        {"at": 3.8, "tap": true},
        {"at": 4.0, "press": "Pause.Restart"},
        {"at": 4.5, "tap": true},
        {"at": 5.0, "key": "back"}
    ])");
    r = runStarhop(
        "--headless --memory-store --set saveKey=1 --set PrivacyAgree_SaveKey=1 "
        "--set saveKey_winkatka=1 --seed 3 --seconds 6 --trace - --script " +
        paused.string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto taps = r.events("tap");
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[0]["reason"], "behind a window");
    EXPECT_EQ(taps[1]["reason"], "ad on screen") << "the interstitial of the restart";
    // The back key closes the ad, whose close reloads the scene.
    ASSERT_EQ(r.events("scene").size(), 2u);
    // The back key comes at 5.0, so an earlier reload would mean that the scene did not wait for
    // the advertisement.
    EXPECT_GT(r.events("scene")[1]["t"].get<double>(), 5.0);
}

// A quit while the interstitial of a restart is up ends the run as any quit does: every
// component hears it, the session is counted and the trace says so, although no game step
// runs while the ad is on screen.
TEST_F(Runner, AQuitWhileAnInterstitialIsUpIsAnOrderlyOne) {
    // The restart at 4.0 brings up the interstitial, and nothing in the script closes it before
    // the quit at 4.5.
    fs::path script = write("quit.json", R"([
        {"at": 0.5, "press": "GameController.StartGame"},
        {"at": 3.5, "press": "Pause.Open"},
        {"at": 4.0, "press": "Pause.Restart"},
        {"at": 4.5, "quit": true}
    ])");
    Result r = runStarhop(
        "--headless --memory-store --set saveKey=1 --set PrivacyAgree_SaveKey=1 "
        "--set saveKey_winkatka=1 --set saveKey_session=6 --seed 3 --seconds 10 --trace - "
        "--script " +
        script.string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    bool shown = false;
    for (const auto& ad : r.events("ad"))
        shown = shown || (ad["kind"] == "interstitial" && ad["what"] == "shown");
    EXPECT_TRUE(shown) << "the quit comes while the ad is up";
    EXPECT_EQ(r.events("scene").size(), 1u) << "the ad was never closed";
    const auto quits = r.events("quit");
    ASSERT_EQ(quits.size(), 1u);
    // The run was asked to last 10 seconds; a quit traced before 4.6 came from the script and not
    // from the time limit.
    EXPECT_LT(quits[0]["t"].get<double>(), 4.6);
    nlohmann::json lastWrite;
    // Setting the session count to 6 is a store write too, so only the last one tells the result:
    // 6 and this session make 7.
    for (const auto& write : r.events("store"))
        if (write["key"] == "saveKey_session")
            lastWrite = write;
    EXPECT_EQ(lastWrite.value("value", 0), 7) << r.out;
}

TEST_F(Runner, AStoreThatCannotBeUsedIsLeftAloneAndTheRunPlaysOnMemoryAndSaysSo) {
    fs::path blocker = write("file", "x");
    fs::path held = dir / "held.sqlite";
    fs::create_directories(held);
    // Two ways for a store to be unusable: a path that leads through a plain file, where no folder
    // can be made, and a path that is itself a folder.
    const std::string stores[] = {(blocker / "sub" / "store.sqlite").string(), held.string()};
    for (const std::string& store : stores) {
        Result r = runStarhop("--headless --set CoinCountSaveKey=70 --frames 3 --trace - --store " +
                              store);
        EXPECT_EQ(r.exitCode, 0) << store << ": " << r.err;
        EXPECT_NE(r.err.find(store), std::string::npos) << "the developer log says why: " << r.err;
        auto toasts = r.events("toast");
        ASSERT_EQ(toasts.size(), 1u) << store << ": " << r.out;
        EXPECT_NE(toasts[0]["text"].get<std::string>().find("will not be kept"), std::string::npos);
        EXPECT_EQ(r.events("scene").size(), 1u) << "the game goes on";
        // The single --set gives the single write, which shows that the option still takes effect
        // on the replacement store.
        EXPECT_EQ(r.events("store").size(), 1u) << "the memory store takes the run's writes";
    }
    // Checked after both runs: neither the file nor the folder in the way was replaced or removed
    // to make room.
    EXPECT_EQ(testing_support::readBytes(blocker), "x");
    EXPECT_TRUE(fs::is_directory(held));
}

TEST_F(Runner, RefusesBadInputWithAMessageAndNoRun) {
    // A scene with an unknown component type. Only the last run reads it, through the environment;
    // the cases before it use the ordinary assets, so their refusals come from the arguments or
    // the script.
    write("assets/scenes.json", R"(["race"])");
    write("assets/scenes/race.json",
          R"({"objects": [ {"id": "x", "components": [{"type": "Nope"}]} ]})");
    fs::path badScript = write("bad.json", R"([{"at": 0, "press": "Nobody.Nothing"}])");
    const BadRun cases[] = {
        {"option", "--headless --fps 0", 2, "--fps"},
        {"script", "--headless --memory-store --script " + badScript.string(), 2,
         "unknown handler"},
        {"missing script", "--headless --memory-store --script /nonexistent.json", 2,
         "/nonexistent.json"},
    };
    for (const BadRun& c : cases) {
        // The trace is asked for so that the absence of a scene event can show that the refusal
        // came before the scene.
        Result r = runStarhop(c.args + " --trace -");
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.name << ": " << r.err;
        EXPECT_TRUE(r.events("scene").empty()) << c.name;
    }
    Result broken = runStarhop("--headless --memory-store --frames 1",
                               "STARHOP_ASSETS_DIR=" + (dir / "assets").string());
    // Broken assets end with 1, unlike the bad options and scripts above, which end with 2. The
    // message has to name both the file and the unknown type.
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.err.find("race.json"), std::string::npos) << broken.err;
    EXPECT_NE(broken.err.find("Nope"), std::string::npos) << broken.err;
}

// A depth of 3 gives [[[0]]]. The brackets balance, so the text is valid JSON and only its depth
// can be the reason for a refusal.
std::string nested(int depth, const std::string& inside = "0") {
    return std::string(static_cast<std::size_t>(depth), '[') + inside +
           std::string(static_cast<std::size_t>(depth), ']');
}

// One asset or script with a value nested too deep. The exit code depends on the reader: with 0
// the run goes on without the file's texts, but the message is still expected. Cases that leave
// out says expect the common message about depth.
struct DeepFile {
    const char* name;
    const char* file;  // under the assets, or "script.json" for the runner's script
    std::string text;
    int exitCode;
    const char* says = "nested deeper than 100";
};

// Nesting far past any honest file overflowed the stack in the first recursive walk of the
// document (a copy during the scene build): each reader refuses it first, naming the file.
TEST_F(Runner, EveryReaderRefusesNestingTooDeepWithAMessageNamingTheFile) {
    // 50000 brackets on either side and the 0 between them: 100001 characters, far above the bound
    // on the message's length below.
    const std::string deepValue = nested(50000);
    const DeepFile cases[] = {
        {"Scene", "scenes/race.json",
         R"({"objects": [{"id": "x", "components": [{"type": "Text", "text": )" + deepValue +
             "}]}]}",
         1},
        {"Template", "templates/point.json",
         R"({"objects": [{"id": "p", "name": )" + deepValue + "}]}", 1},
        {"AdsConfiguration", "ads.json", nested(100000), 1},
        {"WebConfiguration", "web.json", nested(100000), 2},
        // Read as a stream, it refuses any list where a text belongs, however deep.
        {"Locales", "locales.json", R"({"en": )" + deepValue + "}", 0,
         R"("en": expected an object of texts, got a list)"},
        {"PrivacyTexts", "privacy_texts.json", R"({"en": )" + deepValue + "}", 0},
        {"Script", "script.json",
         R"([{"at": 0, "press": "GameController.StartGame", "arg": )" + deepValue + "}]", 2},
    };
    for (const DeepFile& c : cases) {
        const fs::path assets = dir / "assets";
        // A fresh copy of the real assets for each case, so that exactly one file is bad and the
        // file broken by the case before cannot cause the refusal.
        fs::remove_all(assets);
        fs::copy(STARHOP_ASSETS_DIR, assets, fs::copy_options::recursive);
        std::string args = "--headless --memory-store --set saveKey=1 --frames 3 --trace -";
        // The view compares the characters; comparing the two pointers would depend on where the
        // literals are stored.
        if (std::string_view(c.file) == "script.json")
            args += " --script " + write("script.json", c.text).string();
        else
            write("assets/" + std::string(c.file), c.text);
        Result r = runStarhop(args, "STARHOP_ASSETS_DIR=" + assets.string());
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << r.err.substr(0, 2000);
        const std::string file = fs::path(c.file).filename().string();
        // The file's name has to stand directly before the reason, as in "race.json: nested deeper
        // than 100", so a message that names another file does not count.
        EXPECT_NE(r.err.find(file + ": " + c.says), std::string::npos)
            << c.name << ": " << r.err.substr(0, 2000);
        EXPECT_LT(r.err.size(), 20000u) << c.name << ": the message repeats no deep value";
    }
}

TEST_F(Runner, ARefusalRepeatsNoMoreThanTheBeginningOfAHugeValue) {
    // As long as one word of a command line may be; the script's name a megabyte.
    const std::string huge(100000, 'H');
    // 1 << 20 is 1048576 characters. They go through a file, since a single argument cannot be
    // that long.
    fs::path script =
        write("script.json", R"([{"at": 0, "press": ")" + std::string(1 << 20, 'H') + R"("}])");
    const BadRun cases[] = {
        {"handler", "--headless --memory-store --script " + script.string(), 2,
         "unknown handler \"HHHH"},
        {"option", "--headless --memory-store --lang " + huge, 2, "--lang HHHH"},
        {"ads", "--headless --memory-store --ads " + huge, 2, "--ads HHHH"},
    };
    for (const BadRun& c : cases) {
        Result r = runStarhop(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos)
            << c.name << ": " << r.err.substr(0, 500);
        // At least 200 characters of the value have to come before the ellipsis, so the message
        // still shows what was refused; the length check that follows sets the upper limit.
        EXPECT_NE(r.err.find(std::string(200, 'H') + "…"), std::string::npos) << c.name;
        EXPECT_LT(r.err.size(), 2000u) << c.name;
    }
}

// The player's own store, broken or written by a newer version of the game: the notice
// tells once, in the player's language, what became of it; the log names the kept copy.
TEST_F(Runner, APlayerIsToldOnceInTheirLanguageWhatBecameOfTheirStore) {
    // Empty bytes stand for a store that the program makes itself and that is then marked as
    // newer; other bytes are written to the file as they are.
    struct Case {
        const char* name;
        std::string bytes;
        std::string language;
        std::string key;  // of the notice's text
        bool keptAside;
    };
    const Case cases[] = {
        {"BrokenInRussian", "coins=100\n", "Russian", "StoreMovedAside", true},
        {"BrokenInJapanese", std::string(3000, '\x7f'), "Japanese", "StoreMovedAside", true},
        {"NewerInGerman", "", "German", "StoreFromNewerVersion", false},
    };
    // The expected notice is taken from the game's own texts, so rewording one does not break the
    // test.
    const nlohmann::json locales = nlohmann::json::parse(
        testing_support::readBytes(fs::path(STARHOP_ASSETS_DIR) / "locales.json"));
    // Leads from the name that --lang takes to the key in the locales. A case in another language
    // needs an entry here, or at() throws.
    const std::map<std::string, std::string> codes = {
        {"Russian", "ru"}, {"Japanese", "ja"}, {"German", "de"}};
    for (const Case& c : cases) {
        const fs::path store = dir / (std::string(c.name) + ".sqlite");
        // The store is a real one in all but its version: a first run creates it, then
        // user_version, a number SQLite keeps in the file for the application's use, is raised to
        // 9. That makes the version the only thing the second run can object to.
        if (c.bytes.empty()) {
            Result made = runStarhop("--headless --frames 1 --set CoinCountSaveKey=90 --store " +
                                     store.string());
            ASSERT_EQ(made.exitCode, 0) << made.err;
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 9", nullptr, nullptr, nullptr),
                      SQLITE_OK);
            // Closed before the bytes are read, so that the connection no longer holds the file
            // when the program opens it.
            sqlite3_close(db);
        } else {
            write(store.filename().string(), c.bytes);
        }
        // Taken after the preparation and before the run, as the measure for both outcomes: the
        // copy set aside, or the untouched store.
        const std::string before = testing_support::readBytes(store);
        Result r = runStarhop("--headless --frames 5 --trace - --lang " + c.language + " --store " +
                              store.string());
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        const auto toasts = r.events("toast");
        ASSERT_EQ(toasts.size(), 1u) << c.name << ": " << r.out.substr(0, 2000);
        EXPECT_EQ(toasts[0]["text"], locales[codes.at(c.language)][c.key]) << c.name;

        std::vector<fs::path> aside;
        // The prefix holds the case's own file name, for example "BrokenInRussian.sqlite.broken-",
        // so copies left in the same folder by earlier cases are not counted.
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().starts_with(store.filename().string() +
                                                             ".broken-"))
                aside.push_back(entry.path());
        if (c.keptAside) {
            // Exactly one copy, with the bytes the player had, so nothing is lost when a broken
            // store is moved away.
            ASSERT_EQ(aside.size(), 1u) << c.name;
            EXPECT_EQ(testing_support::readBytes(aside[0]), before) << c.name;
            EXPECT_NE(r.err.find(aside[0].string()), std::string::npos)
                << c.name << ": the log says where the copy is: " << r.err;
        } else {
            EXPECT_TRUE(aside.empty()) << c.name;
            EXPECT_EQ(testing_support::readBytes(store), before)
                << c.name << ": a newer version's store is left as it is";
        }
    }
}

}  // namespace
