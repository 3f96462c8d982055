// The race flow's scene data: the authored race scene starts a tutorial race or a normal
// one from its start button, and scene files that break the flow's invariants are refused
// with the object and the field at fault.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/random.h"
#include "platform/scene/scene_error.h"
#include "platform/ui/button.h"
#include "platform/ui/tap_area.h"
#include "platform/ui/text.h"
#include "privacy/privacy_policy.h"
#include "race/race_assets.h"
#include "race/tutorial.h"
#include "services/services_run.h"

namespace {

using nlohmann::json;

// Flattens the trace to short strings in their original order, so a test compares the whole flow
// with one list. Window, tutorial, connect and timescale lines are kept and the rest skipped. A
// value is written as JSON, so a time scale of zero reads "timescale 0.0", while a connect line
// without a value is just "connect".
std::vector<std::string> events(const testing_support::MemoryTrace& trace) {
    std::vector<std::string> seen;
    for (const auto& line : trace.lines) {
        const std::string ev = line["ev"];
        if (ev == "window")
            seen.push_back("window " + line["type"].get<std::string>() + " " +
                           line["state"].get<std::string>());
        else if (ev == "tutorial")
            seen.push_back("tutorial " + std::to_string(line["step"].get<int>()));
        else if (ev == "connect" || ev == "timescale")
            seen.push_back(line.contains("value") ? ev + " " + line["value"].dump() : ev);
    }
    return seen;
}

// Plays the authored race scene from a chosen store: play() goes from loading to some time after
// the press, and the tests then read the trace and analytics it left.
class AuthoredRace : public ::testing::Test {
protected:
    // With the privacy policy accepted: its window's first run holds the race.
    void play(std::vector<std::pair<std::string, int>> stored) {
        stored.emplace_back(starhop::PrivacyPolicy::PrivacyAgree_SaveKey, 1);
        run = std::make_unique<starhop::testing::ServicesRun>(std::move(stored));
        assets.loader.install(**run);
        (*run)->loadScene("race");
        run->frames(30);
        // Found by the handler it is bound to, so the test does not depend on the button's name or
        // place in the scene.
        platform::Button* start = platform::findButtonBoundTo(**run, "GameController.StartGame");
        ASSERT_NE(start, nullptr);
        ASSERT_TRUE(start->onClick.size() >= 2);
        (*run)->input().press(*start);
        // 2.5 s at 60 frames a second: past the connecting window's 2.2 s, so its closing is in
        // the trace, and long enough for the lesson to stop at its first hint.
        run->frames(150);
    }

    race_testing::RaceAssets assets;
    // Declared after `assets` so that it is destroyed first, while the loader installed in it
    // still exists.
    std::unique_ptr<starhop::testing::ServicesRun> run;
};

TEST_F(AuthoredRace, StartButtonBeginsTheLessonOnAFreshStore) {
    play({});
    // Time stops with step 1, so no later step is traced however many of the 150 frames remain.
    EXPECT_EQ(events(run->trace),
              (std::vector<std::string>{"tutorial 0", "tutorial 1", "timescale 0.0"}));
    EXPECT_EQ(run->analytics.events,
              (std::vector<std::string>{"EV_START_0", "EV_TUTSTART_0", "EV_TUTSTART_1"}));
}

// Time stands still while the first hint asks for the tap, so every player who follows it
// hops at the same moment of the obstacles' orbit: that moment must leave the way clear,
// wherever the path's scatter has put the first planet.
TEST_F(AuthoredRace, TheHopTheFirstHintAsksForIsClearOnEveryPath) {
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        starhop::testing::ServicesRun lesson(
            {{std::string(starhop::PrivacyPolicy::PrivacyAgree_SaveKey), 1}});
        // Set before the load, so that what the scene draws at random while it comes to life
        // follows the seed.
        lesson.random = platform::Random(seed);
        assets.loader.install(*lesson);
        lesson->loadScene("race");
        lesson.frames(2);
        platform::Button* start = platform::findButtonBoundTo(*lesson, "GameController.StartGame");
        ASSERT_NE(start, nullptr);
        lesson->input().press(*start);
        lesson.frames(120);
        // The tap must come while time is stopped at the first hint; at another step the hop would
        // test a different moment of the orbit.
        ASSERT_EQ(starhop::Tutorial::step.get(), 1) << "the first hint is not up";
        lesson->input().press(*lesson->findComponent<platform::TapArea>());
        lesson.frames(120);
        // The trace is shared by all racers, so only lines of "Player" count. Both flags are
        // checked because an arrival alone would not rule out a death within the same frames.
        bool arrived = false, died = false;
        for (const auto& line : lesson.trace.lines) {
            arrived = arrived || (line["ev"] == "arrive" && line["racer"] == "Player");
            died = died || (line["ev"] == "death" && line["racer"] == "Player");
        }
        EXPECT_TRUE(arrived);
        EXPECT_FALSE(died);
    }
}

TEST_F(AuthoredRace, StartButtonShowsTheConnectingWindowOutsideTheTutorial) {
    play({{std::string(starhop::Tutorial::saveKey), 1}});
    EXPECT_EQ(events(run->trace),
              (std::vector<std::string>{"window ConnectingWindow open", "connect",
                                        "window ConnectingWindow close"}));
    EXPECT_EQ(run->analytics.events, std::vector<std::string>{"EV_START_0"});
}

// Returns a reference into the array, so an edit through it changes the scene itself. An unknown
// id throws instead of adding an object.
json& objectIn(json& objects, const std::string& id) {
    for (json& o : objects)
        if (o["id"] == id)
            return o;
    throw std::out_of_range(id);
}
// Takes the first component of that type. The index operator on a mutable json adds a null member
// when the key is absent, so assigning through the result also works for a component written
// without fields.
json& fieldsIn(json& objects, const std::string& id, const std::string& type) {
    for (json& c : objectIn(objects, id)["components"])
        if (c["type"] == type)
            return c["fields"];
    throw std::out_of_range(type);
}

// A small scene of the flow's objects, written into a copy of the authored assets.
class FlowScene : public ::testing::Test {
protected:
    FlowScene() {
        // The TimeScaleManager object stays first, since one broken case removes it by position.
        // The tutorial's TutorIsActive event is bound to the countdown, which makes the
        // countdown's label the sign that the handlers ran.
        scene["objects"] = json::array({
            {{"id", "tsm"}, {"components", {{{"type", "TimeScaleManager"}}}}},
            {{"id", "lesson"},
             {"components",
              {{{"type", "Tutorial"},
                {"fields",
                 {{"tutorialSteps", {"hint0", "hint1"}},
                  {"TutorIsActive",
                   {{{"target", "countDown"}, {"handler", "CountDownWindow.Execution"}}}}}}}}}},
            {{"id", "hint0"}, {"parent", "lesson"}, {"active", false}},
            {{"id", "hint1"}, {"parent", "lesson"}, {"active", false}},
            {{"id", "countDown"},
             {"components",
              {{{"type", "Text"}},
               {{"type", "CountDownWindow"}, {"fields", {{"currentNumberText", "countDown"}}}}}}},
            {{"id", "tap"}, {"components", {{{"type", "TapArea"}}, {{"type", "InputController"}}}}},
            {{"id", "win"},
             {"components", {{{"type", "Win"}, {"fields", {{"WindowPanel", "winPanel"}}}}}}},
            {{"id", "winPanel"}, {"parent", "win"}, {"active", false}},
            {{"id", "audio"},
             {"components",
              {{{"type", "AudioManager"},
                {"fields",
                 {{"MusicSource", "music"},
                  {"SoundSource", "effects"},
                  {"Musics", {"musicStartScreen", "musicMain"}},
                  {"Sounds",
                   {"soundDie", "soundFly", "soundButton", "soundCoin", "soundWin", "soundLose",
                    "soundPurchase"}}}}}}}},
            {{"id", "music"}, {"parent", "audio"}, {"components", {{{"type", "AudioSource"}}}}},
            {{"id", "effects"}, {"parent", "audio"}, {"components", {{{"type", "AudioSource"}}}}},
        });
    }

    json& object(const std::string& id) {
        for (json& o : scene["objects"])
            if (o["id"] == id)
                return o;
        throw std::out_of_range(id);
    }
    json& fields(const std::string& id, const std::string& type) {
        for (json& c : object(id)["components"])
            if (c["type"] == type)
                return c["fields"];
        throw std::out_of_range(type);
    }

    void load(const std::vector<std::pair<std::string, int>>& stored = {}) {
        // Written at each load, so changes a test makes to `scene` beforehand reach the loader. A
        // refused scene throws out of this method.
        files.write("scenes/flow.json", scene);
        run = std::make_unique<starhop::testing::ServicesRun>(stored);
        (*run)->setScenes({"flow"}, assets.loader.builder());
        (*run)->loadScene(0);
    }
    // The countdown starts only when something runs it.
    std::string countDownLabel() const { return (*run)->findComponent<platform::Text>()->text; }

    // The order of these members matters: `files` creates the directory and its sound catalogue
    // before `assets` opens it, and `run` is destroyed first, while the loader and the directory
    // still exist.
    json scene;
    race_testing::FlowAssets files;
    race_testing::RaceAssets assets{files.root()};
    std::unique_ptr<starhop::testing::ServicesRun> run;
};

TEST_F(FlowScene, TheTutorialsHandlersRunWhenItIsCreatedInATutorialScene) {
    load();
    // No frame has been stepped since the load, so the handlers ran during the load itself. The
    // scene sets no currentNumber, so 3 is the component's own starting number.
    EXPECT_EQ(countDownLabel(), "3");
}

TEST_F(FlowScene, TheTutorialsHandlersDoNotRunOutsideTheTutorial) {
    load({{std::string(starhop::Tutorial::saveKey), 1}});
    EXPECT_EQ(countDownLabel(), "");
}

// `breakIt` spoils one thing in the otherwise valid scene, and `because` is a fragment that the
// error text must contain, not the whole message.
struct Refused {
    const char* name;
    void (*breakIt)(json& objects);
    const char* because;
};

class BrokenFlowScene : public FlowScene, public ::testing::WithParamInterface<Refused> {};

TEST_P(BrokenFlowScene, IsRefusedWithTheReason) {
    // Outside the try block, so an out_of_range from a wrong id or type ends the test as a failure
    // and is not mistaken for a refusal.
    GetParam().breakIt(scene["objects"]);
    try {
        load();
        FAIL() << "the scene was accepted";
    } catch (const platform::SceneError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().because), std::string::npos)
            << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    RaceFlowScene, BrokenFlowScene,
    ::testing::Values(
        Refused{"TutorialWithOneHint",
                [](json& all) { fieldsIn(all, "lesson", "Tutorial")["tutorialSteps"] = {"hint0"}; },
                "tutorialSteps needs 2 hint panels"},
        Refused{
            "TapAreaMissing",
            [](json& all) {
                // The whole component list is replaced, which keeps InputController and drops the
                // TapArea beside it.
                objectIn(all, "tap")["components"] = json::array({{{"type", "InputController"}}});
            },
            "InputController: needs a TapArea"},
        Refused{"WindowWithoutPauseBookkeeping", [](json& all) { all.erase(all.begin()); },
                "needs a TimeScaleManager in the scene"},
        Refused{"WindowWithoutPanel",
                [](json& all) { fieldsIn(all, "win", "Win").erase("WindowPanel"); },
                "Win: WindowPanel must name the panel"},
        Refused{
            "CountDownFromZero",
            [](json& all) { fieldsIn(all, "countDown", "CountDownWindow")["currentNumber"] = 0; },
            "currentNumber is 1 or more, got 0"},
        Refused{"MusicWithOneClip",
                [](json& all) { fieldsIn(all, "audio", "AudioManager")["Musics"] = {"musicMain"}; },
                "Musics holds one clip for each of StartScreen, MainMusic, got 1"},
        Refused{"OneSourceForMusicAndEffects",
                [](json& all) { fieldsIn(all, "audio", "AudioManager")["SoundSource"] = "music"; },
                "MusicSource and SoundSource must be two sources"},
        Refused{"ConnectionWindowOnAnotherObject",
                [](json& all) {
                    // The base scene has no GameController, so this case adds one with the path it
                    // needs. All three references name existing objects; hint0 is refused because
                    // it has no ConnectingWindow component.
                    all.push_back({{"id", "path"}, {"components", {{{"type", "PathManager"}}}}});
                    all.push_back({{"id", "controller"},
                                   {"components",
                                    {{{"type", "GameController"},
                                      {"fields",
                                       {{"pathManager", "path"},
                                        {"countDownWindow", "countDown"},
                                        {"connectionWindow", "hint0"}}}}}}});
                },
                "connectionWindow names object \"hint0\", which carries no ConnectingWindow"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
