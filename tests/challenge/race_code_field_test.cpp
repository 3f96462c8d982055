// The settings' field for a friend's race code, in the shipped scene: a good code pasted
// there builds the race again as the code's at once, a bad one is refused with a notice and
// stays in the field; neither touches the stored progress.

#include <gtest/gtest.h>

#include "challenge/challenge.h"
#include "challenge/ghost.h"
#include "challenge/race_code.h"
#include "path/path_manager.h"
#include "platform/engine.h"
#include "platform/ui/input_field.h"
#include "support/screen_layouts.h"

namespace starhop {
namespace {

using screen_layouts::ScreenRun;

const screen_layouts::GameScreen& raceAFriend() {
    for (const auto& screen : screen_layouts::gameScreens())
        if (screen.name == "race a friend")
            return screen;
    throw std::logic_error("no screen for a friend's race code");
}

// A friend at one finished race (a path of 5 points), whose computer racers never hopped.
std::string friendsCode() {
    RaceCode code;
    code.finishedRaces = 1;
    code.seed = 3;
    code.player = {.hops = {400, 1500}, .deaths = {2000}, .revivals = {}, .finish = std::nullopt};
    code.bots.resize(4);
    return writeRaceCode(code);
}

class RaceCodeField : public testing::Test {
protected:
    void paste(const std::string& text) {
        platform::InputField& field = *Challenge::instance.get()->codeField;
        ASSERT_EQ(run.engine().input().press(field), platform::InputRefusal::None);
        run.frames(1);
        run.engine().input().type(text);
        run.frames(1);
        run.press("Challenge.RaceTypedCode");
        run.frames(2);
    }

    ScreenRun run{raceAFriend()};
};

TEST_F(RaceCodeField, APastedCodeBuildsTheRaceAgainAsTheCodes) {
    ASSERT_NE(PathManager::GetPointsMax(), 5) << "the player's own race would prove nothing";
    const int loads = static_cast<int>(run.engine().sceneLoads());
    paste(friendsCode());
    EXPECT_EQ(static_cast<int>(run.engine().sceneLoads()), loads + 1);
    EXPECT_EQ(PathManager::GetPointsMax(), 5);
    Ghost* ghost = Challenge::instance.get()->ghost.get();
    ASSERT_NE(ghost, nullptr);
    EXPECT_TRUE(ghost->spriteRenderer->visible);
    EXPECT_EQ(run.engine().store().getInt("saveKey_winkatka", 0), 0);
    EXPECT_FALSE(Challenge::Pending());
}

TEST_F(RaceCodeField, ABadCodeIsRefusedWithANoticeAndStaysInTheField) {
    const int loads = static_cast<int>(run.engine().sceneLoads());
    std::string cut = friendsCode();
    cut.pop_back();
    paste(cut);
    EXPECT_EQ(static_cast<int>(run.engine().sceneLoads()), loads);
    ASSERT_FALSE(run.run().device.toasts.empty());
    EXPECT_EQ(run.run().device.toasts.back(), "This race code is broken or incomplete");
    EXPECT_EQ(Challenge::instance.get()->codeField->text(), cut);
    EXPECT_FALSE(Challenge::Pending());
}

}  // namespace
}  // namespace starhop
