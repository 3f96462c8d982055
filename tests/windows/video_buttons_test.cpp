// The buttons of the race's windows that play a rewarded video say so with the video icon.

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "windows/authored_race.h"

namespace {

using game_loop_testing::AuthoredRaceRun;

TEST(AuthoredVideoButtons, ShowTheVideoIcon) {
    AuthoredRaceRun race;
    for (const char* handler : {"Win.X2", "LastChance.Continue"}) {
        platform::Button* button = platform::findButtonBoundTo(race.engine(), handler);
        ASSERT_NE(button, nullptr) << handler;
        bool shown = false;
        for (const platform::GameObject* child : button->gameObject().transform().children())
            if (const auto* icon = child->getComponent<platform::Image>())
                shown = shown || icon->sprite.name() == "iconVideo";
        EXPECT_TRUE(shown) << handler;
    }
}

}  // namespace
