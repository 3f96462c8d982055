// The shipped lesson as the player sees it: each hint stands on a backdrop with the hand
// and the tap ring, the second one says to wait for a gap, and the finish of the lesson
// celebrates with the win rays, which a later race's win does not.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "race/celebration.h"
#include "race/tap_cue.h"
#include "race/tutorial.h"
#include "windows/authored_race.h"

namespace {

using game_loop_testing::AuthoredRaceRun;
using starhop::Tutorial;

// Plays the authored race scene in lesson mode and inspects what is on screen: the hints reached
// through the tutorial's own list of steps, their tap cues, and the celebration at the finish. A
// stored 0 under the tutorial's key selects the lesson, and the two frames run in the constructor
// come before any helper looks for objects. The helpers search anew at each call, so they follow
// whatever scene is current.
class LessonLook : public ::testing::Test {
protected:
    LessonLook() : race({{std::string(Tutorial::saveKey), 0}}) { race.frames(2); }

    platform::GameObject& hint(std::size_t i) {
        return *Tutorial::instance.get()->tutorialSteps.at(i);
    }
    starhop::TapCue& cue(std::size_t i) { return *hint(i).getComponent<starhop::TapCue>(); }
    // The label on the hint's backdrop.
    const platform::Text* text(std::size_t i) {
        // The label and the backdrop sit on the same child, so a text without an image beside it
        // is passed over and a hint lacking such a child gives null.
        for (const platform::GameObject* child : hint(i).transform().children())
            if (const auto* label = child->getComponent<platform::Text>();
                label && child->getComponent<platform::Image>())
                return label;
        return nullptr;
    }
    starhop::Celebration* celebration() {
        // The flag includes inactive objects, as the celebration is hidden until the finish.
        auto parties = race.engine().findComponents<starhop::Celebration>(true);
        return parties.empty() ? nullptr : parties.front();
    }

    AuthoredRaceRun race;
};

TEST_F(LessonLook, TheFirstHintShowsTheHandTappingOnABackdropWhileTheGameIsFrozen) {
    race.press("GameController.StartGame");
    // The step turns to 1 when the first hint comes up; 120 frames bound the wait.
    ASSERT_TRUE(race.framesUntil([] { return Tutorial::step == 1; }, 120));
    ASSERT_TRUE(hint(0).activeInHierarchy());
    ASSERT_NE(text(0), nullptr);
    EXPECT_EQ(text(0)->text, "Tap to hop");
    EXPECT_EQ(race.engine().clock().timeScale, 0);
    EXPECT_TRUE(cue(0).hand->gameObject().activeInHierarchy());
    float ring = 0;
    // The ring's opacity changes as it spreads, so the highest value over 80 frames is judged
    // instead of that of one chance frame.
    for (int i = 0; i < 80; ++i, race.frames(1))
        ring = std::max(ring, cue(0).ring->color.a);
    EXPECT_GT(ring, 0.5f) << "the ring spreads though time stands still";
}

TEST_F(LessonLook, TheSecondHintSaysToWaitForAGapAndItsHandWaitsForOne) {
    ASSERT_NE(text(1), nullptr);
    EXPECT_EQ(text(1)->text, "Wait for a gap between the obstacles, then tap");
    EXPECT_TRUE(cue(1).whenClear);
    EXPECT_FALSE(cue(0).whenClear);
}

TEST_F(LessonLook, TheLessonsFinishCelebratesWithTheWinRays) {
    starhop::Celebration* party = celebration();
    ASSERT_NE(party, nullptr);
    race.finish(0);
    ASSERT_TRUE(party->gameObject().activeInHierarchy());
    auto* rect = party->rays->getComponent<platform::RectTransform>();
    // Measured straight after the finish as the starting width; 60 frames later it must have more
    // than doubled, so 100 would have to pass 200.
    const float opened = rect->size.x;
    race.frames(60);
    EXPECT_GT(rect->size.x, opened * 2) << "the rays burst open in real time";
    EXPECT_GT(party->rays->color.a, 0.5f);
}

TEST(LaterRace, ItsWinHasNoCelebration) {
    AuthoredRaceRun race;
    race.frames(2);
    race.finish(0);
    // Hidden celebrations are searched too, so one that is present but not shown meets the check.
    for (const auto* party : race.engine().findComponents<starhop::Celebration>(true))
        EXPECT_FALSE(party->gameObject().activeInHierarchy());
}

}  // namespace
