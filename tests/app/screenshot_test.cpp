// Screenshots through the real program, drawn without a display: what a player would see
// at a moment of a scripted game, and the desktop run's way out when there is no display.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/sdl/picture.h"
#include "support/program_run.h"

namespace fs = std::filesystem;
using platform::sdl::Picture;

namespace {

using Result = testing_support::ProgramResult;

// Keeps the pictures and scripts of each test in its own folder, removed afterwards.
class Screenshot : public testing::Test {
protected:
    fs::path dir =
        fs::temp_directory_path() / ("starhop-screenshot-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // Creates no parent folders, so the name must be a plain file name.
    fs::path write(const std::string& name, const std::string& text) {
        fs::path path = dir / name;
        std::ofstream(path) << text;
        return path;
    }

    // No display is reachable from the program: every run here is independent of one.
    Result runStarhop(const std::string& args) {
        // env -u removes the variables for the child only; the test process keeps its own.
        return testing_support::runProgram("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                                           args, dir / "stderr.txt");
    }

    // A screenshot of a seeded run on a memory store, with the lesson already learnt unless
    // the extra options say otherwise.
    Picture shoot(const std::string& name, const std::string& options) {
        // The file name is joined to the test's folder, and the caller must give the moment with
        // --seconds among the options.
        fs::path file = dir / name;
        Result r =
            runStarhop("--screenshot " + file.string() + " --memory-store --seed 3 " + options);
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const platform::Loaded<Picture> picture = platform::sdl::readPicture(file);
        EXPECT_TRUE(picture) << picture.error();
        // An unreadable picture becomes an empty one, so the caller can go on; the failure has
        // already been recorded.
        return picture ? *picture : Picture{};
    }
};

// Counts distinct pixel values. A blank picture gives 1, so a count above 1000 shows that real
// artwork was drawn.
std::size_t distinctColours(const Picture& picture) {
    return std::set<std::uint32_t>(picture.pixels.begin(), picture.pixels.end()).size();
}

// No --size is given, so 540 by 960 is the default size.
TEST_F(Screenshot, TheStartScreenIsDrawnAtThePhoneSize) {
    Picture start = shoot("start.png", "--set saveKey=1 --seconds 0.5");
    EXPECT_EQ(start.width, 540);
    EXPECT_EQ(start.height, 960);
    EXPECT_GT(distinctColours(start), 1000u) << "a blank or flat picture";
}

TEST_F(Screenshot, ARaceFrameIsDrawnAtTheSizeAsked) {
    fs::path script = write("race.json", R"([{"at": 0.5, "press": "GameController.StartGame"},
                                             {"at": 3.5, "tap": true}])");
    // The shot at 4 seconds comes half a second after the tap, with the race under way.
    Picture race =
        shoot("race.png", "--set saveKey=1 --size 360x640 --seconds 4 --script " + script.string());
    EXPECT_EQ(race.width, 360);
    EXPECT_EQ(race.height, 640);
    EXPECT_GT(distinctColours(race), 1000u) << "a blank or flat picture";
}

TEST_F(Screenshot, TheSameMomentIsDrawnTheSameEveryTime) {
    fs::path script = write("race.json", R"([{"at": 0.5, "press": "GameController.StartGame"},
                                             {"at": 3.5, "tap": true}])");
    // 3.7 is just 0.2 seconds after the tap. Two separate processes must agree on every pixel
    // there, which needs the seed and the simulated time to be the same in both.
    const std::string options = "--set saveKey=1 --seconds 3.7 --script " + script.string();
    EXPECT_EQ(shoot("first.png", options).pixels, shoot("second.png", options).pixels);
}

// The first-run lesson stops time until the player's first tap; nothing may move then.
TEST_F(Screenshot, AGameThatStandsStillDrawsTheSameFrameLater) {
    fs::path script = write("start.json", R"([{"at": 0.5, "press": "GameController.StartGame"}])");
    // saveKey is left unset so that the lesson appears, and the script never taps. The two shots
    // are half a second apart.
    Picture early = shoot("early.png", "--seconds 3 --script " + script.string());
    Picture later = shoot("later.png", "--seconds 3.5 --script " + script.string());
    EXPECT_EQ(early.pixels, later.pixels);
    // Two blank pictures would be equal too, so the content is checked as well.
    EXPECT_GT(distinctColours(early), 1000u);
}

// A command line that cannot yield a picture and the text its message must contain.
struct BadShot {
    const char* name;
    std::string args;
    const char* mentions;
};

TEST_F(Screenshot, RefusesWhatItCannotDrawWithAMessage) {
    // The cases cover a missing moment, a missing file name at the end of the line, sizes that are
    // incomplete, zero or too large, and a path whose folder was never created. All must end with
    // exit code 2.
    const BadShot cases[] = {
        {"no moment", "--screenshot x.png --memory-store", "--screenshot needs --seconds"},
        {"no file", "--memory-store --seconds 1 --screenshot", "--screenshot needs a PNG file"},
        {"size without a height", "--screenshot x.png --seconds 1 --size 540", "--size needs"},
        {"size of nothing", "--screenshot x.png --seconds 1 --size 0x960", "--size needs"},
        {"size too large", "--screenshot x.png --seconds 1 --size 99999x10", "--size needs"},
        {"unwritable file",
         "--screenshot " + (dir / "missing" / "x.png").string() + " --memory-store --seconds 0.1",
         "cannot write the screenshot"},
    };
    for (const BadShot& bad : cases) {
        // Adds the case's name to any failure below, as the checks themselves do not say which
        // case ran.
        SCOPED_TRACE(bad.name);
        Result r = runStarhop(bad.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(bad.mentions), std::string::npos) << r.err;
    }
}

TEST_F(Screenshot, HelpListsTheDesktopOptions) {
    Result r = runStarhop("--help");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("--screenshot FILE"), std::string::npos);
    EXPECT_NE(r.out.find("--size WxH"), std::string::npos);
}

// A missing display is not an error: the exit code stays 0, the notice goes to the error stream,
// and a scene in the trace shows that a game ran.
TEST_F(Screenshot, WithoutADisplayTheGameSaysSoAndPlaysItselfHeadlessly) {
    Result r = runStarhop("--memory-store --seed 3 --frames 3 --trace -");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("starhop: no display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--autoplay"), std::string::npos) << r.err;
    // The search is on raw text, so it relies on the trace being written without spaces.
    EXPECT_NE(r.out.find(R"("ev":"scene")"), std::string::npos) << "no game ran";
}

// No store option is given, because the choice of store is what is tested. XDG_DATA_HOME sends the
// player's data folder into the test's own, where any write to it would show.
TEST_F(Screenshot, TheStandInPlaysOnAStoreOfItsOwnWithThePolicyAccepted) {
    const fs::path data = dir / "data";
    testing_support::ProgramResult r = testing_support::runProgram(
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_DATA_HOME=" + data.string(),
        "--seed 3 --seconds 6 --trace -", dir / "stderr.txt");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Matches only if the type and the state stand side by side in this order in the trace line.
    EXPECT_EQ(r.out.find(R"("type":"PrivacyPolicy","state":"open")"), std::string::npos)
        << "the policy window stood in the demo's way";
    // Six seconds without a script: a hop by the player shows that the game is playing itself.
    EXPECT_NE(r.out.find(R"("ev":"hop","racer":"Player")"), std::string::npos) << "no hop";
    EXPECT_FALSE(fs::exists(data / "starhop")) << "the demo wrote to the player's store";
}

}  // namespace
