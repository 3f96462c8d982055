// The hop flag of every racer: the one way a hop is requested.

#include "racers/character.h"

#include <gtest/gtest.h>

#include "racers/bot.h"
#include "racers/player.h"
#include "support/test_engine.h"

namespace {

using testing_support::TestEngine;

TEST(Character, HopFlagIsRaisedByTrueAndNeverLoweredFromOutside) {
    TestEngine run;
    starhop::Character& racer = run->createObject("Bot1").addComponent<starhop::Bot>();
    EXPECT_FALSE(racer.IsMovingToTheNextPoint());

    racer.IsMovingToTheNextPoint(false);
    EXPECT_FALSE(racer.IsMovingToTheNextPoint());
    racer.IsMovingToTheNextPoint(true);
    EXPECT_TRUE(racer.IsMovingToTheNextPoint());
    racer.IsMovingToTheNextPoint(true);
    EXPECT_TRUE(racer.IsMovingToTheNextPoint());
    racer.IsMovingToTheNextPoint(false);
    EXPECT_TRUE(racer.IsMovingToTheNextPoint());
}

TEST(Character, PlayerAndBotAreBothRacersOfTheScene) {
    TestEngine run;
    run->createObject("Player").addComponent<starhop::Player>();
    run->createObject("Bot1").addComponent<starhop::Bot>();
    const auto racers = run->findComponents<starhop::Character>();
    ASSERT_EQ(racers.size(), 2u);
    EXPECT_EQ(racers[0]->gameObject().name(), "Player");
    EXPECT_EQ(racers[1]->gameObject().name(), "Bot1");
}

}  // namespace
