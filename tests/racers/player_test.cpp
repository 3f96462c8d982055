// The player's racer: hops on taps once the race has begun, counts its points on the
// counter, finishes with its place, and dies into the last-chance window, from which a
// continue revives it immune until its next arrival. Its hops and its death are felt in the
// hand, where the phone vibrates, while the sound is on.

#include "racers/player.h"

#include <gtest/gtest.h>

#include "path/point.h"
#include "racer_builders.h"

namespace {

using platform::Vec3;
using racer_testing::buildObstacleAt;
using racer_testing::RaceTest;
using starhop::Bot;
using starhop::Character;
using starhop::Player;

// The fixture races a player, and bots where a test asks for them, over a path the test gives. A
// test calls race() to build and start the scene, then Initialize() on the player to begin the
// race, and drives it with taps and with obstacles dropped on it. It watches the hop count, the
// windows, the sounds, the trace and the explosion. Until Initialize() is called, taps have no
// effect.
class PlayerRace : public RaceTest {
protected:
    Player* player = nullptr;
    int hops = 0;

    // Everything is added before start(), which brings it to life together. The player is added
    // first, so it is racers[0] and the bots follow from racers[1]. The hop counter joins the
    // event after the first frame and counts departures, not arrivals.
    void race(const std::vector<Vec3>& points, int bots = 0) {
        buildPath(points);
        addMiniMap();
        addTapArea();
        addWindows();
        addAudio();
        player = &addRacer<Player>("Player");
        for (int i = 1; i <= bots; ++i)
            addRacer<Bot>("Bot" + std::to_string(i));
        start();
        player->BeganToMoveToNextWayPoint.add(platform::HandlerKey{this},
                                              [this](Character&) { ++hops; });
    }
    // The press is followed by one frame, so the racer has already reacted when this returns.
    void tap() {
        run->input().press(*tapArea);
        run.frames(1);
    }
    // Both halves are needed: the point must be the current one and the flight must be over.
    bool arrivedAt(std::size_t point) {
        return player->CurrentPointAt == path.points[point] && !player->IsMovingToTheNextPoint();
    }
    bool hidden() const { return !player->getComponent<platform::SpriteRenderer>()->visible; }
    // An obstacle put on the player touches it in the next frame.
    platform::Ref<platform::GameObject> touch() {
        // The obstacle stays on the spot after the frame, so a test that revives the player
        // destroys it through the returned reference.
        platform::Ref<platform::GameObject> obstacle =
            &buildObstacleAt(*run, player->transform().position());
        run.frames(1);
        return obstacle;
    }
};

TEST_F(PlayerRace, TapsBeforeTheRaceBeginsRequestNothing) {
    race({{0, 0, 0}, {0, 2, 0}, {0, 4, 0}});
    tap();
    // The wait would expose an early tap that was kept for later; none may turn into a hop.
    run.frames(30);
    EXPECT_EQ(hops, 0);
    EXPECT_EQ(Player::GetInstance(), nullptr) << "published when the race begins";
    player->Initialize();
    EXPECT_EQ(Player::GetInstance(), player);
    tap();
    EXPECT_EQ(hops, 1);
}

TEST_F(PlayerRace, TapsInFlightDoNotQueueASecondHop) {
    race({{0, 0, 0}, {0, 3, 0}, {0, 6, 0}});
    player->Initialize();
    tap();
    ASSERT_TRUE(player->isMove());
    tap();
    tap();
    // Three units at 10 units a second take about 18 frames, well within the limit. The 60 frames
    // after the arrival leave time for a queued hop to show itself.
    ASSERT_TRUE(framesUntil([&] { return arrivedAt(1); }, 60));
    run.frames(60);
    EXPECT_EQ(hops, 1);
    EXPECT_FALSE(player->isMove());
}

TEST_F(PlayerRace, TheCounterShowsThePointReachedAndCurrentPointCountsArrivals) {
    race({{0, 0, 0}, {0, 2, 0}, {0, 4, 0}});
    EXPECT_EQ(miniMap->pointCount->text, "1 / 3");
    // The two numbers differ by one: the counter counts the start as point 1, while
    // GetCurrentPoint() is 0 until the first arrival.
    EXPECT_EQ(Player::GetCurrentPoint(), 0);
    player->Initialize();
    tap();
    ASSERT_TRUE(framesUntil([&] { return arrivedAt(1); }, 60));
    EXPECT_EQ(miniMap->pointCount->text, "2 / 3");
    EXPECT_EQ(Player::GetCurrentPoint(), 1);
    tap();
    ASSERT_TRUE(framesUntil([&] { return arrivedAt(2); }, 60));
    EXPECT_EQ(miniMap->pointCount->text, "3 / 3");
    EXPECT_EQ(Player::GetCurrentPoint(), 2);
}

// The bots that finish before the player and the place it should then get, botsAhead + 1: two bots
// ahead make it third.
struct PlaceCase {
    int botsAhead;
    int place;
};

class Place : public PlayerRace, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(Place, TheWinWindowHearsHowManyBotsFinishedFirst) {
    race({{0, 0, 0}, {0, 2, 0}}, 3);
    // Deactivating a bot counts it as finished, so no bot has to fly the path. With two points the
    // player's first hop is also its last.
    for (int i = 0; i < GetParam().botsAhead; ++i)
        racers[1 + static_cast<std::size_t>(i)]->Deactivate();
    player->Initialize();
    tap();
    ASSERT_TRUE(framesUntil([&] { return win->isOpen(); }, 60));
    EXPECT_EQ(win->place(), GetParam().place);
    EXPECT_EQ(Character::finished, GetParam().botsAhead) << "the player adds nothing";
    EXPECT_EQ(run->timeScale(), 0);
    const auto finishes = run.trace.events("finish");
    ASSERT_FALSE(finishes.empty());
    EXPECT_EQ(finishes.back()["racer"], "Player");
    EXPECT_EQ(finishes.back()["place"], GetParam().place);
}

INSTANTIATE_TEST_SUITE_P(Places, Place,
                         ::testing::Values(PlaceCase{0, 1}, PlaceCase{2, 3}, PlaceCase{3, 4}));

TEST_F(PlayerRace, DeathHidesThePlayerExplodesAndOpensTheLastChance) {
    race({{0, 0, 0}, {0, 3, 0}, {0, 6, 0}});
    player->Initialize();
    // Taken before the touch, since the explosion must play where the player stood.
    const Vec3 at = player->transform().position();
    touch();
    EXPECT_TRUE(lastChance->isOpen());
    EXPECT_TRUE(hidden());
    EXPECT_EQ(player->explosionParticles->timesPlayed(), 1);
    EXPECT_EQ(player->explosionParticles->playedPosition(), at);
    EXPECT_EQ(played(), std::vector<std::string>{"soundDie"});
    EXPECT_TRUE(platform::Ref<Player>(player)) << "the player is not destroyed";
    // Death leaves the icon on the strip, because a continue can bring the same player back.
    EXPECT_EQ(miniMap->characterIcons.size(), 1u);
    EXPECT_EQ(run.trace.events("death").size(), 1u);
}

TEST_F(PlayerRace, TwoObstaclesTouchedInOneFrameKillOnce) {
    race({{0, 0, 0}, {0, 3, 0}, {0, 6, 0}});
    player->Initialize();
    // Both obstacles lie on the player, so two contacts come in the same frame. Only the first may
    // kill; a second death would show as another explosion, sound or trace event.
    buildObstacleAt(*run, player->transform().position());
    buildObstacleAt(*run, player->transform().position());
    run.frames(1);
    EXPECT_TRUE(lastChance->isOpen());
    EXPECT_EQ(player->explosionParticles->timesPlayed(), 1);
    EXPECT_EQ(played(), std::vector<std::string>{"soundDie"});
    EXPECT_EQ(run.trace.events("death").size(), 1u);
}

class PlayerFeel : public PlayerRace, public ::testing::WithParamInterface<bool> {};

TEST_P(PlayerFeel, AHopBuzzesShortlyAndADeathLongerWhileTheSoundIsOn) {
    const bool soundOn = GetParam();
    // The switch is stored before race() brings the audio manager to life.
    run.store.setInt("AudioSettingssound", soundOn ? 1 : 0);
    race({{0, 0, 0}, {0, 3, 0}, {0, 6, 0}});
    player->Initialize();
    tap();
    ASSERT_TRUE(framesUntil([&] { return arrivedAt(1); }, 60));
    touch();
    ASSERT_TRUE(lastChance->isOpen());
    // The shorter buzz is the hop's and the longer one the death's, in the order they happen. With
    // the sound off the list must stay empty, not merely be shorter.
    const std::vector<int> felt = soundOn ? std::vector<int>{15, 200} : std::vector<int>{};
    EXPECT_EQ(run.device.vibrations, felt);
}

INSTANTIATE_TEST_SUITE_P(SoundSwitch, PlayerFeel, ::testing::Bool());

TEST_F(PlayerRace, ARevivedPlayerIsImmuneUntilItsNextArrivalAndThenDiesAgain) {
    race({{0, 0, 0}, {0, 3, 0}, {0, 6, 0}});
    player->Initialize();
    platform::Ref<platform::GameObject> obstacle = touch();
    ASSERT_TRUE(lastChance->isOpen());
    // Coming back shows the player at once, but the window is closed separately. The old obstacle
    // is destroyed before the next frame, so that each later touch comes from a fresh one.
    Player::ComeBack();
    EXPECT_FALSE(hidden());
    lastChance->Close();
    run->destroyImmediate(*obstacle);
    run.frames(1);

    // Immune: parked, then on the way.
    obstacle = touch();
    run->destroyImmediate(*obstacle);
    tap();
    // The tap and these frames use up 6 of the roughly 18 that the hop takes, so the next touch
    // still meets the player in flight.
    run.frames(5);
    obstacle = touch();
    run->destroyImmediate(*obstacle);
    EXPECT_FALSE(lastChance->isOpen());
    EXPECT_FALSE(hidden());
    EXPECT_EQ(player->explosionParticles->timesPlayed(), 1);
    // One death sound and one hop sound: neither touch under protection added a second "soundDie".
    EXPECT_EQ(played(), (std::vector<std::string>{"soundDie", "soundFly"}));
    EXPECT_EQ(run.trace.events("death").size(), 1u);

    // The arrival ends the protection; the next touch kills again, elsewhere.
    ASSERT_TRUE(framesUntil([&] { return arrivedAt(1); }, 60));
    EXPECT_EQ(Player::GetCurrentPoint(), 1) << "the revival keeps the points";
    const Vec3 there = player->transform().position();
    touch();
    EXPECT_TRUE(lastChance->isOpen());
    EXPECT_TRUE(hidden());
    EXPECT_EQ(player->explosionParticles->timesPlayed(), 2);
    EXPECT_EQ(player->explosionParticles->playedPosition(), there);
    EXPECT_EQ(run.trace.events("death").size(), 2u);
}

TEST_F(PlayerRace, KilledInFlightThePlayerWaitsWhereItWasAndFliesOnWhenRevived) {
    race({{0, 0, 0}, {0, 6, 0}, {0, 12, 0}});
    player->Initialize();
    tap();
    // Six units take about 36 frames at 10 units a second, so the player is killed well before it
    // arrives.
    run.frames(10);
    const Vec3 at = player->transform().position();
    touch();
    ASSERT_TRUE(lastChance->isOpen());
    run.frames(30);
    // The frame of the touch still took its step: the pause counts from the next.
    EXPECT_NEAR(player->transform().position().y, at.y + 10.0f / 60, 1e-4f);
    Player::ComeBack();
    lastChance->Close();
    EXPECT_TRUE(framesUntil([&] { return arrivedAt(1); }, 60));
    // The flight interrupted by the death is carried on; the revival starts no second hop.
    EXPECT_EQ(hops, 1);
}

}  // namespace
