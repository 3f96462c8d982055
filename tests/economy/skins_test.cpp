// The shop's looks for the racers: the player wears the chosen skin, every computer racer
// a random opponent look drawn anew at each redraw, never the last entry's.

#include "economy/skins.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "racers/bot.h"
#include "racers/player.h"
#include "support/test_engine.h"

namespace {

using starhop::Skins;
using testing_support::TestEngine;

platform::SpriteAsset named(const char* name) {
    platform::SpriteAsset asset;
    asset.name = name;
    return asset;
}

// Row i of the two tables makes up shop entry i. The sprites are built from pointers into these
// arrays, so the assets stay at namespace scope, where they outlive every test's engine.
const platform::SpriteAsset kContent[4] = {named("skin0"), named("skin1"), named("skin2"),
                                           named("skin3")};
const platform::SpriteAsset kEnemy[4] = {named("enemy0"), named("enemy1"), named("enemy2"),
                                         named("enemy3")};

class Shop : public ::testing::Test {
protected:
    // Null until open() makes the engine with the test's stored values, so open() comes first in
    // each test.
    std::unique_ptr<TestEngine> run;
    Skins* skins = nullptr;

    // The shop with the first `entries` skins of the table, alive at once.
    void open(const std::vector<std::pair<std::string, int>>& stored, std::size_t entries = 4) {
        run = std::make_unique<TestEngine>(stored);
        // Created unborn, so that the panel and the skin table are filled in before bringToLife()
        // wakes the shop.
        platform::GameObject& object = (*run)->createUnbornObject("Skins");
        skins = &object.addComponent<Skins>();
        skins->WindowPanel = &(*run)->createUnbornObject("SkinsPanel", &object);
        for (std::size_t i = 0; i < entries; ++i)
            skins->SkinItemConfigs.push_back(
                {{platform::Sprite(&kContent[i]), platform::Sprite(&kEnemy[i]), 100 * int(i)}});
    }
    // Adds an unborn racer with a renderer to the engine of open(). Calling it before
    // bringToLife() lets the racer come alive together with the shop.
    template <class T>
    T& racer(const std::string& name) {
        platform::GameObject& object = (*run)->createUnbornObject(name);
        T& added = object.addComponent<T>();
        added.spriteRenderer = &object.addComponent<platform::SpriteRenderer>();
        return added;
    }
};

struct Chosen {
    int stored;
    const char* skin;
};

class ChosenSkin : public Shop, public ::testing::WithParamInterface<Chosen> {};

TEST_P(ChosenSkin, ThePlayerSkinIsTheStoredChoiceOrTheFirstOutsideTheTable) {
    open({{std::string(Skins::saveKeyChoosen), GetParam().stored}});
    (*run)->bringToLife();
    EXPECT_EQ(Skins::GetPlayerSkin().name(), GetParam().skin);
}

// The table has indices 0 to 3: 3 is the last valid choice, 4 is one past the end and -1 lies
// before the start, so both of these fall back to skin0.
INSTANTIATE_TEST_SUITE_P(Stored, ChosenSkin,
                         ::testing::Values(Chosen{0, "skin0"}, Chosen{2, "skin2"},
                                           Chosen{3, "skin3"}, Chosen{4, "skin0"},
                                           Chosen{-1, "skin0"}));

TEST_F(Shop, WithNothingStoredTheFirstSkinIsWorn) {
    open({});
    (*run)->bringToLife();
    EXPECT_EQ(Skins::GetPlayerSkin().name(), "skin0");
}

TEST_F(Shop, OpponentLooksAreDrawnFromAllButTheLastEntry) {
    open({});
    (*run)->bringToLife();
    std::set<std::string> drawn;
    // Were the three looks equally likely, 300 draws would miss one with a chance of about 3 *
    // (2/3)^300, which is practically nil.
    for (int i = 0; i < 300; ++i)
        drawn.insert(Skins::GetEnemySkin().name());
    EXPECT_EQ(drawn, (std::set<std::string>{"enemy0", "enemy1", "enemy2"}));
}

TEST_F(Shop, WithASingleEntryItsOpponentLookIsTheOnlyOne) {
    open({}, 1);
    (*run)->bringToLife();
    // Leaving out the last entry of a one-entry table would leave nothing to draw from, so here
    // the last entry does count.
    EXPECT_EQ(Skins::GetEnemySkin().name(), "enemy0");
}

TEST_F(Shop, CreatingTheShopForgetsTheSubscribersOfAnEarlierScene) {
    open({});
    int heard = 0;
    // Subscribed before the shop comes alive, this handler stands in for one left over from an
    // earlier scene.
    Skins::onChanged->add(platform::HandlerKey{&heard}, [&] { ++heard; });
    (*run)->bringToLife();
    EXPECT_TRUE(Skins::onChanged->empty());
    // The shop's first frame invokes onChanged, so a handler that had survived would raise the
    // count here.
    run->frames(1);
    EXPECT_EQ(heard, 0);
}

TEST_F(Shop, RacersWearTheirLooksFromTheirFirstFrameAndRedrawOnEveryChoice) {
    open({{std::string(Skins::saveKeyChoosen), 1}});
    auto& player = racer<starhop::Player>("Player");
    auto& bot = racer<starhop::Bot>("Bot1");
    (*run)->bringToLife();
    run->frames(1);
    EXPECT_EQ(player.spriteRenderer->sprite.name(), "skin1");
    // rfind with position 0 can match only at the start, so a result of 0 means the name begins
    // with "enemy".
    EXPECT_EQ(bot.spriteRenderer->sprite.name().rfind("enemy", 0), 0u);

    // Writing the store redraws nothing by itself; the invoke below makes the racers read the new
    // choice.
    run->store.setInt(Skins::saveKeyChoosen, 3);
    std::set<std::string> looks;
    for (int i = 0; i < 40; ++i) {
        Skins::onChanged->invoke();
        looks.insert(bot.spriteRenderer->sprite.name());
    }
    EXPECT_EQ(player.spriteRenderer->sprite.name(), "skin3");
    EXPECT_GT(looks.size(), 1u) << "every redraw draws anew";
    EXPECT_FALSE(looks.contains("enemy3"));
}

TEST_F(Shop, ItsFirstFrameTellsTheSubscribersOnce) {
    open({});
    (*run)->bringToLife();
    // Subscribed after bringToLife(), since the shop's creation empties the subscriber list.
    int heard = 0;
    Skins::onChanged->add(platform::HandlerKey{&heard}, [&] { ++heard; });
    // The first of the three frames brings the one call; the other two show that it is not
    // repeated.
    run->frames(3);
    EXPECT_EQ(heard, 1);
}

}  // namespace
