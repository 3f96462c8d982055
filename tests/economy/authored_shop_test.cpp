// The shop as shipped in the race scene: a table whose first skin is free and whose first
// paid skin takes two or three won races, a start-screen button that opens it, and a
// purchase that dresses the player's racer at once and shows on the win window.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "economy/coin_count.h"
#include "economy/skins.h"
#include "path/path_assets.h"
#include "platform/scene/scene_error.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "privacy/privacy_policy.h"
#include "racers/bot.h"
#include "racers/player.h"
#include "support/test_engine.h"
#include "windows/authored_race.h"
#include "windows/win.h"

namespace {

using game_loop_testing::AuthoredRaceRun;
using starhop::Skins;

// Runs the shipped race scene for shop tests. The policy counts as accepted and the balance is
// already in the store when the scene is built, so the shop sees both from its first frame.
class AuthoredShop : public testing::Test {
protected:
    // The default of 0 gives gtest the constructor without arguments that TEST_F needs, while a
    // derived fixture can pass another balance.
    explicit AuthoredShop(int coins = 0)
        : race({{std::string(starhop::CoinCount::saveKey), coins},
                {std::string(starhop::PrivacyPolicy::PrivacyAgree_SaveKey), 1}}) {
        race.frames(1);
    }
    // Reads the static instance at each call and dereferences it unchecked, so it may be called
    // only while race holds a loaded scene.
    Skins& shop() { return *Skins::instance.get(); }

    AuthoredRaceRun race;
};

// Strictly rising prices are asked for, so 0, 100, 100 would fail at index 2. The size check comes
// first because a table of one skin would skip the loop and pass without comparing anything.
TEST_F(AuthoredShop, TheFirstSkinIsFreeAndEveryLaterOneCostsMore) {
    const auto& table = shop().SkinItemConfigs;
    ASSERT_GE(table.size(), 2u);
    EXPECT_EQ(table[0].data.price, 0);
    for (std::size_t i = 1; i < table.size(); ++i)
        EXPECT_GT(table[i].data.price, table[i - 1].data.price) << i;
}

// The reward comes from a default-built Win, not from the loaded scene. With a reward of 50 the
// price may be 101 to 150: exactly two rewards is too cheap, exactly three still passes.
TEST_F(AuthoredShop, TheFirstPaidSkinTakesTwoOrThreeWonRaces) {
    const int win = starhop::Win().rewardValue.front();
    const int price = shop().SkinItemConfigs[1].data.price;
    EXPECT_GT(price, 2 * win) << "more than two wins without a video";
    EXPECT_LE(price, 3 * win) << "three wins, or two with one of them doubled";
}

// Looks are drawn at random, so the test samples many rounds and gathers the names in a set. It
// needs enough rounds for every allowed look to turn up at least once.
TEST_F(AuthoredShop, ComputerRacersNeverWearTheLastEntrysOpponentLook) {
    const std::string last = shop().SkinItemConfigs.back().data.enemy.name();
    std::set<std::string> worn;
    for (int i = 0; i < 100; ++i) {
        // Raising the event by hand makes the racers choose looks again, with no purchase or new
        // race needed.
        Skins::onChanged->invoke();
        for (const starhop::Bot* bot : race.engine().findComponents<starhop::Bot>(true))
            worn.insert(bot->spriteRenderer->sprite.name());
    }
    // Together the two checks prove the full range: the last look is absent, and the number of
    // distinct names equals all the other entries. With four skins, three names must have been
    // seen.
    EXPECT_FALSE(worn.contains(last));
    EXPECT_EQ(worn.size(), shop().SkinItemConfigs.size() - 1) << "every other look is drawn";
}

// Starts with 600 coins. The tests below repeat that number as a literal in their price
// comparisons, so a change here has to be made there too.
class AuthoredShopWithCoins : public AuthoredShop {
protected:
    AuthoredShopWithCoins() : AuthoredShop(600) {}
};

TEST_F(AuthoredShopWithCoins, TheStartScreensButtonOpensTheShopAtTheTopOfItsList) {
    // The scroll view sits on the parent of the content object, so it is reached from the content
    // and not by name.
    auto* list =
        shop().scrollViewContent->transform().parent()->getComponent<platform::ScrollView>();
    ASSERT_NE(list, nullptr);
    // The shipped skins fill the view without a gap; a shorter view makes the list scroll.
    auto* view = list->getComponent<platform::RectTransform>();
    ASSERT_NE(view, nullptr);
    view->size.y = 400;
    race.press("Window.Open");
    EXPECT_TRUE(shop().isOpen());
    EXPECT_TRUE(shop().WindowPanel->activeInHierarchy());
    list->ScrollBy(100);
    // Without this check the last expectation would prove nothing: a list that never moved is at 0
    // after reopening as well.
    ASSERT_GT(list->scrollPosition(), 0) << "the list is longer than its view";
    race.press("Window.Close");
    race.frames(30);
    race.press("Window.Open");
    EXPECT_FLOAT_EQ(list->scrollPosition(), 0);
}

TEST_F(AuthoredShopWithCoins, ABoughtSkinIsWornAtOnceAndShownOnTheWinWindow) {
    race.press("Window.Open");
    starhop::SkinItem& saucer = *shop().SkinItems[1];
    // The cell is only touched here, which puts the skin in the preview; the purchase is the
    // separate press below.
    race.engine().input().press(*saucer.getComponent<platform::Button>());
    race.frames(1);
    race.press("Skins.onClick_Buy");
    const std::string look = shop().SkinItemConfigs[1].data.content.name();
    // The expected balance is worked out from the cell's own price, so the test goes on holding
    // when the shipped prices change.
    EXPECT_EQ(starhop::CoinCount::Get(), 600 - saucer._price());
    const auto* player = race.engine().findComponent<starhop::Player>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->spriteRenderer->sprite.name(), look);

    race.press("Window.Close");
    race.frames(30);  // the window has closed
    race.startRace();
    race.finish(0);
    EXPECT_EQ(race.win().skin->sprite.name(), look);
}

// Relies on the shipped prices: the last skin must cost more than 600 and the one at index 1 at
// most 600. A price of exactly 600 counts as affordable.
TEST_F(AuthoredShopWithCoins, ASkinTooDearShowsTheLockAndThePreviewSaysSo) {
    race.press("Window.Open");
    const auto& table = shop().SkinItemConfigs;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const bool tooDear = table[i].data.price > 600;
        ASSERT_TRUE(shop().SkinItems[i]->lock) << i;
        EXPECT_EQ(shop().SkinItems[i]->lock->activeSelf(), tooDear) << i;
    }
    const platform::GameObject& notice = *shop().previewData.notEnough;
    EXPECT_FALSE(notice.activeInHierarchy()) << "the chosen skin is owned";
    Skins::ChangePreview(shop().SkinItems.back().get(), false);
    EXPECT_TRUE(notice.activeInHierarchy());
    Skins::ChangePreview(shop().SkinItems[1].get(), false);
    EXPECT_FALSE(notice.activeInHierarchy()) << "600 coins pay for it";

    race.press("Skins.onClick_Buy");
    // The balance is now 600 less the price of skin 1. The loop starts at 2 because skin 0 is free
    // and skin 1 has just been bought; each remaining lock is compared with the new balance.
    EXPECT_FALSE(notice.activeInHierarchy());
    // The lock comes back on every cell that the balance left behind.
    for (std::size_t i = 2; i < table.size(); ++i)
        EXPECT_EQ(shop().SkinItems[i]->lock->activeSelf(),
                  table[i].data.price > starhop::CoinCount::Get())
            << i;
    EXPECT_FALSE(shop().SkinItems[1]->lock->activeSelf()) << "owned";
}

TEST_F(AuthoredShopWithCoins, BuyIsDrawnDisabledWhileTooFewCoinsYetItsPressStillAnswers) {
    race.press("Window.Open");
    platform::Button& buy = *shop().previewData.buy;
    const platform::GameObject& notice = *shop().previewData.notEnough;
    Skins::ChangePreview(shop().SkinItems.back().get(), false);
    // The two flags are checked apart because they mean different things: drawnDisabled is only
    // the look, while interactable lets the press through to the handler.
    EXPECT_TRUE(buy.drawnDisabled);
    EXPECT_TRUE(buy.interactable) << "the press gives the notice's answer";
    race.press("Skins.onClick_Buy");
    EXPECT_EQ(starhop::CoinCount::Get(), 600) << "nothing is bought";
    EXPECT_TRUE(notice.activeInHierarchy());

    Skins::ChangePreview(shop().SkinItems[1].get(), false);
    EXPECT_FALSE(buy.drawnDisabled) << "600 coins pay for it";
}

TEST_F(AuthoredShop, EveryCellOfTheListIsASkin) {
    const auto& cells = shop().scrollViewContent->transform().children();
    EXPECT_EQ(cells.size(), shop().SkinItemConfigs.size()) << "no empty cell after the skins";
    for (const platform::GameObject* cell : cells)
        EXPECT_NE(cell->getComponent<starhop::SkinItem>(), nullptr) << cell->name();
}

// Only widths are compared, and the preview's counts its local scale. For a cell 100 wide, a
// preview of 80 at scale 2 gives 160 and passes the limit of 150.
TEST_F(AuthoredShop, ThePreviewShowsTheSkinLargerThanTheCellsDo) {
    const platform::GameObject& preview = shop().previewData.icon->gameObject();
    const platform::GameObject& cell = shop().SkinItems[0]->content->gameObject();
    const float previewSize = preview.getComponent<platform::RectTransform>()->size.x *
                              preview.transform().localScale().x;
    EXPECT_GT(previewSize, 1.5f * cell.getComponent<platform::RectTransform>()->size.x);
}

// Every filler cell is an object of the shop: a count beyond any list is refused at load.
TEST(AuthoredShopData, RefusesFillerCellsBeyondAnyList) {
    // The edit is made in a scratch copy, so the shipped assets stay as they are for the other
    // tests.
    testing_support::TempDir dir("starhop-shop");
    const std::filesystem::path assets = dir.path() / "assets";
    std::filesystem::copy(STARHOP_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    const std::filesystem::path shopFile = assets / "scenes/race/shop.json";
    nlohmann::json shop = nlohmann::json::parse(std::ifstream(shopFile));
    // Counts the edits so that the test cannot go on with an unchanged scene if the Skins
    // component moves to another file.
    int edited = 0;
    for (auto& object : shop["objects"])
        if (object.contains("components"))
            for (auto& component : object["components"])
                if (component["type"] == "Skins") {
                    component["fields"]["bottomEmptyItem"] = 2000000000;
                    ++edited;
                }
    ASSERT_EQ(edited, 1) << "the shop file holds the Skins";
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the loader reads it.
    std::ofstream(shopFile, std::ios::trunc) << shop.dump(2);

    path_testing::PathAssets data(assets);
    testing_support::TestEngine run;
    try {
        data.loader.buildScene(*run, "race");
        FAIL() << "the shop was accepted";
    } catch (const platform::SceneError& error) {
        // Searches for part of the message because the path of the scratch directory comes before
        // it. The file and the object must be named, and below that the field, its range and the
        // refused value.
        EXPECT_NE(std::string(error.what()).find("assets/scenes/race/shop.json: object"),
                  std::string::npos)
            << error.what();
        EXPECT_NE(std::string(error.what())
                      .find("Skins: bottomEmptyItem is from 0 to 100, got 2000000000"),
                  std::string::npos)
            << error.what();
    }
}

}  // namespace
