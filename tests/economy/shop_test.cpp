// The skin shop's rules on a shop of four skins priced 0, 100, 250 and 500, built from the
// game's own cell templates: what a first start owns, chooses and locks, what touching a
// cell and buying do to the balance, the store, the frames, the preview, the player's racer
// and the analytics events, and the fallback for a stored choice outside the table.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game_components.h"
#include "economy/coin_count.h"
#include "economy/skins.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/assets.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/button.h"
#include "privacy/privacy_policy.h"
#include "racers/player.h"
#include "support/temp_dir.h"
#include "support/test_engine.h"

namespace {

using nlohmann::json;
using starhop::CoinCount;
using starhop::SkinItem;
using starhop::Skins;
using testing_support::TestEngine;

// The three arrays below are read with the same index, which is also the skin's place in the table
// and the number in its store key and analytics names. Index 2, for example, is racerArrow at 250,
// owned through saveKeySkins2.
const char* const kLooks[] = {"racerPlayer", "racerSaucer", "racerArrow", "racerPod"};
const char* const kOpponents[] = {"racerBot", "racerSaucerBot", "racerArrowBot", "racerPodBot"};
const int kPrices[] = {0, 100, 250, 500};

// All four colours differ, so a preview that mixes up active and passive, or plate and price,
// cannot pass a comparison by chance.
const platform::Color kActiveBG{1, 1, 1, 1};
const platform::Color kPassiveBG{0.5f, 0.5f, 0.5f, 1};
const platform::Color kActivePrice{1, 1, 0, 1};
const platform::Color kPassivePrice{1, 0, 0, 1};

// Builds one component entry in the form the scene files use; a component without settings still
// gets an empty fields object.
json component(const char* type, json fields = json::object()) {
    return {{"type", type}, {"fields", std::move(fields)}};
}

// Writes the smallest scene the shop can run in. Objects refer to each other by id, so an id
// renamed in the list must be renamed in the Skins fields too. The buy button and the
// too-few-coins notice of previewData are left unset, so these tests also run the shop without
// them.
json shopScene() {
    json table = json::array();
    for (int i = 0; i < 4; ++i)
        table.push_back(
            {{"data", {{"content", kLooks[i]}, {"enemy", kOpponents[i]}, {"price", kPrices[i]}}}});
    auto colour = [](platform::Color c) { return json::array({c.r, c.g, c.b, c.a}); };
    json skins = {{"WindowPanel", "panel"},
                  {"previewData",
                   {{"icon", "previewIcon"},
                    {"price", "previewPrice"},
                    {"background", "previewPlate"},
                    {"selectedGO", "previewOwned"},
                    {"activeBG", colour(kActiveBG)},
                    {"passiveBG", colour(kPassiveBG)},
                    {"activePrice", colour(kActivePrice)},
                    {"passivePrice", colour(kPassivePrice)}}},
                  {"spriteData",
                   {{"active", "shopCellActive"},
                    {"passive", "shopCellLocked"},
                    {"selected", "shopCellSelected"}}},
                  {"skinItemTemplate", "skin_item"},
                  {"SkinItemConfigs", table},
                  {"scrollViewContent", "content"},
                  {"emptyItemTemplate", "empty_item"}};
    // One bare RectTransform entry, copied into each object that needs a place in the interface.
    json rect = component("RectTransform");
    return {
        {"objects",
         {{{"id", "tsm"}, {"components", {component("TimeScaleManager")}}},
          {{"id", "coins"},
           {"components", {rect, component("Text"), component("CoinCount", {{"count", "coins"}})}}},
          {{"id", "shop"}, {"components", {component("Skins", skins)}}},
          {{"id", "panel"}, {"parent", "shop"}, {"active", false}, {"components", {rect}}},
          {{"id", "previewIcon"}, {"parent", "panel"}, {"components", {rect, component("Image")}}},
          {{"id", "previewPlate"}, {"parent", "panel"}, {"components", {rect, component("Image")}}},
          {{"id", "previewPrice"},
           {"parent", "previewPlate"},
           {"components", {rect, component("Text")}}},
          {{"id", "buy"},
           {"parent", "previewPlate"},
           {"components",
            {rect,
             component("Button",
                       {{"onClick", {{{"target", "shop"}, {"handler", "Skins.onClick_Buy"}}}}})}}},
          {{"id", "previewOwned"}, {"parent", "panel"}, {"components", {rect}}},
          {{"id", "list"},
           {"parent", "panel"},
           {"components", {rect, component("ScrollView", {{"content", "content"}})}}},
          {{"id", "content"}, {"parent", "list"}, {"components", {rect}}}}}};
}

// A copy of the game's assets with the shop scene beside the race.
class ShopAssets {
public:
    // The body runs after all members are built, so the registry exists by now, and it is filled
    // before a scene can be loaded.
    ShopAssets() { starhop::app::registerGameComponents(registry); }

private:
    // Static because it runs while the members are still being initialised and must not touch
    // them; the directory it needs is handed in.
    static std::filesystem::path copy(const std::filesystem::path& dir) {
        std::filesystem::path root = dir / "assets";
        std::filesystem::copy(STARHOP_ASSETS_DIR, root, std::filesystem::copy_options::recursive);
        std::ofstream(root / "scenes" / "shop.json") << shopScene().dump(2);
        return root;
    }

    // Declared ahead of assets on purpose: members are built in this order, and copy() needs the
    // directory. Destruction goes the other way, so the files outlast everything that reads them.
    testing_support::TempDir dir_{"starhop-shop"};

public:
    platform::Assets assets{copy(dir_.path())};
    platform::ComponentRegistry registry;
    // Must stay below assets and registry, which it is built from.
    platform::SceneLoader loader{assets, registry};
};

// Built at the first call and kept until the program ends, so the asset tree is copied once for
// all tests of this file. The tests share it and must not change it.
ShopAssets& shopAssets() {
    static ShopAssets assets;
    return assets;
}

// Holds one engine with the small shop open. A test calls load() or withBalance() first, since run
// and skins are null until then, and then acts through touch() and buy().
class SkinShop : public testing::Test {
protected:
    // Starts a new engine over the given store values and leaves the shop open. Values must be
    // passed in here, because the shop reads ownership and the stored choice while it is being
    // built.
    void load(const std::vector<std::pair<std::string, int>>& stored = {}) {
        run = std::make_unique<TestEngine>(stored, true);
        // Set before the scene loads, so that messages logged while the shop is being built are
        // kept too; the test of a stored choice outside the table looks for one of them.
        run->log.setListener([this](platform::LogLevel, std::string_view text) {
            run->logLines.emplace_back(text);
        });
        starhop::PrivacyPolicy::PrivacyPolicyIsAgree = true;
        (*run)->setScenes({"shop"}, shopAssets().loader.builder());
        (*run)->loadScene(0);
        // Valid only after loadScene. The cells are counted before the first frame runs, so they
        // must be made by the load itself.
        skins = Skins::instance.get();
        ASSERT_NE(skins, nullptr);
        ASSERT_EQ(skins->SkinItems.size(), 4u);
        run->frames(1);
        skins->Open();
    }
    // Takes the list by value, so the balance can be added to it without changing the caller's.
    void withBalance(int coins, std::vector<std::pair<std::string, int>> stored = {}) {
        stored.emplace_back(CoinCount::saveKey, coins);
        load(stored);
    }

    SkinItem& cell(std::size_t i) const { return *skins->SkinItems[i]; }
    // The name of the cell's background picture, by which the tests tell selected, active and
    // locked cells apart.
    std::string frame(std::size_t i) const { return cell(i).background->sprite.name(); }
    bool marked(std::size_t i) const { return cell(i).chosen->gameObject().activeSelf(); }
    bool plateShown(std::size_t i) const { return cell(i).priceObj->activeSelf(); }
    // The default of -1 shows that a key was never written, which a stored 0 would not.
    int stored(std::string_view key, int otherwise = -1) const {
        return run->store.getInt(key, otherwise);
    }
    // A click on the cell's own button, delivered in the next frame.
    void touch(std::size_t i) {
        (*run)->input().press(*cell(i).getComponent<platform::Button>());
        run->frames(1);
    }
    // Presses the button directly and runs no frame, unlike touch(). What a test reads right after
    // it was therefore done within the press itself.
    void buy() {
        platform::Button* button = platform::findButtonBoundTo(**run, "Skins.onClick_Buy");
        ASSERT_NE(button, nullptr);
        button->onPointerDown();
    }
    // Remembers the present end of the trace. Taken just before an action and passed to sent() or
    // coinTraces(), it leaves out everything traced earlier.
    std::size_t mark() const { return run->trace.lines.size(); }
    // Gives the analytics names in the order they were sent, so comparing the whole list checks
    // order, repeats and extra events at once.
    std::vector<std::string> sent(std::size_t from = 0) const {
        std::vector<std::string> names;
        for (std::size_t i = from; i < run->trace.lines.size(); ++i)
            if (run->trace.lines[i]["ev"] == "analytics")
                names.push_back(run->trace.lines[i]["name"]);
        return names;
    }
    int coinTraces(std::size_t from) const {
        int count = 0;
        for (std::size_t i = from; i < run->trace.lines.size(); ++i)
            count += run->trace.lines[i]["ev"] == "coins";
        return count;
    }
    // The small scene has no racer, so one is made here with its renderer wired by hand. Call it
    // after load(), and before mark() so that nothing it traces is counted.
    starhop::Player& player() {
        platform::GameObject& object = (*run)->createObject("Player");
        auto& racer = object.addComponent<starhop::Player>();
        racer.spriteRenderer = &object.addComponent<platform::SpriteRenderer>();
        run->frames(1);
        return racer;
    }

    // Owns the engine and with it the scene; skins points into that scene, so both are replaced
    // together by load().
    std::unique_ptr<TestEngine> run;
    Skins* skins = nullptr;
};

struct FirstStart {
    int balance;
    std::vector<std::string> frames;  // of cells 0 to 3
};

class ShopFirstStart : public SkinShop, public testing::WithParamInterface<FirstStart> {};

// Ownership and affordability are separate: even at 5000 coins the paid skins stay unowned and
// keep their price plates, and only their frames change.
TEST_P(ShopFirstStart, OwnsTheFreeSkinChoosesItAndLocksTheRestByTheBalance) {
    withBalance(GetParam().balance);
    EXPECT_EQ((std::vector<std::string>{frame(0), frame(1), frame(2), frame(3)}),
              GetParam().frames);
    EXPECT_TRUE(Skins::IsOpened(&cell(0)));
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_FALSE(Skins::IsOpened(&cell(i))) << i;
        EXPECT_TRUE(plateShown(i)) << i;
        EXPECT_FALSE(marked(i)) << i;
    }
    EXPECT_FALSE(plateShown(0));
    EXPECT_TRUE(marked(0));
    EXPECT_EQ(Skins::GetPlayerSkin().name(), "racerPlayer");
    EXPECT_EQ(skins->previewData.current.get(), &cell(0));
    EXPECT_TRUE(skins->previewData.selectedGO->activeSelf()) << "the free skin is owned";
    EXPECT_FALSE(skins->previewData.background->gameObject().activeSelf());
    EXPECT_TRUE(sent().empty()) << "building the shop sends nothing";
}

// The balances sit on the edges of the prices. 100 just pays for skin 1; 499 covers 100 and 250
// but is one short of 500, so only the last cell is locked.
INSTANTIATE_TEST_SUITE_P(
    ByBalance, ShopFirstStart,
    testing::Values(
        FirstStart{0, {"shopCellSelected", "shopCellLocked", "shopCellLocked", "shopCellLocked"}},
        FirstStart{100, {"shopCellSelected", "shopCellActive", "shopCellLocked", "shopCellLocked"}},
        FirstStart{499, {"shopCellSelected", "shopCellActive", "shopCellActive", "shopCellLocked"}},
        FirstStart{5000,
                   {"shopCellSelected", "shopCellActive", "shopCellActive", "shopCellActive"}}));

TEST_F(SkinShop, BuildsACellPerSkinThenTheFillersInTheScrollView) {
    load();
    const auto& children = skins->scrollViewContent->transform().children();
    // Four skins and two fillers, the number this scene gets without setting one. The fillers must
    // come last, or the index of a child would no longer match the index of its skin.
    ASSERT_EQ(children.size(), 4u + 2u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(children[i], &cell(i).gameObject());
        EXPECT_EQ(cell(i).content->sprite.name(), kLooks[i]);
        EXPECT_EQ(cell(i).price->text, std::to_string(kPrices[i]));
        EXPECT_EQ(cell(i)._price(), kPrices[i]);
    }
    EXPECT_EQ(children[4]->getComponent<SkinItem>(), nullptr);
    EXPECT_EQ(children[5]->getComponent<SkinItem>(), nullptr);
}

// One balance, and whether it pays for the skin at 250.
struct Preview {
    int balance;
    bool active;
};

class ShopPreview : public SkinShop, public testing::WithParamInterface<Preview> {};

// The preview and the cell's frame are checked side by side, because both must give the same
// answer about the same balance.
TEST_P(ShopPreview, ShowsTheSkinNotOwnedInActiveColoursWhenTheBalancePaysForIt) {
    withBalance(GetParam().balance);
    touch(2);
    const Skins::PreviewData& preview = skins->previewData;
    EXPECT_EQ(preview.icon->sprite.name(), "racerArrow");
    EXPECT_EQ(preview.price->text, "250");
    EXPECT_TRUE(preview.background->gameObject().activeSelf());
    EXPECT_FALSE(preview.selectedGO->activeSelf());
    EXPECT_EQ(preview.price->color, GetParam().active ? kActivePrice : kPassivePrice);
    EXPECT_EQ(preview.background->color, GetParam().active ? kActiveBG : kPassiveBG);
    EXPECT_EQ(frame(2), GetParam().active ? "shopCellActive" : "shopCellLocked");
}

// One coin below the price of 250, exactly the price, and one above: the price itself is enough.
INSTANTIATE_TEST_SUITE_P(AroundThePrice, ShopPreview,
                         testing::Values(Preview{249, false}, Preview{250, true},
                                         Preview{251, true}));

TEST_F(SkinShop, TouchingASkinNotOwnedOnlyPreviewsIt) {
    // Enough for the skin at 500, so the missing ownership alone keeps the touch from choosing it.
    withBalance(1000);
    const std::size_t from = mark();
    touch(3);
    EXPECT_EQ(skins->previewData.current.get(), &cell(3));
    EXPECT_TRUE(marked(0));
    EXPECT_FALSE(marked(3));
    EXPECT_EQ(stored(Skins::saveKeyChoosen), -1) << "nothing chosen, nothing stored";
    // The button events carry the index of the touched cell. No EV_CHS event follows, since
    // nothing was chosen.
    EXPECT_EQ(sent(from), (std::vector<std::string>{"BTN_CNT", "BTN_CNT_CNT_3"}));
}

TEST_F(SkinShop, TouchingAnOwnedSkinChoosesIt) {
    // Owned with an empty balance, which shows that choosing an owned skin asks for no coins.
    withBalance(0, {{"saveKeySkins1", 1}});
    starhop::Player& racer = player();
    const std::size_t from = mark();
    touch(1);
    EXPECT_TRUE(marked(1));
    EXPECT_FALSE(marked(0));
    // The free skin loses its selection but not its owner, so it turns active and not locked, even
    // at 0 coins.
    EXPECT_EQ(frame(0), "shopCellActive");
    EXPECT_EQ(frame(1), "shopCellSelected");
    EXPECT_EQ(stored(Skins::saveKeyChoosen), 1);
    EXPECT_EQ(racer.spriteRenderer->sprite.name(), "racerSaucer");
    EXPECT_EQ(sent(from), (std::vector<std::string>{"BTN_CNT", "BTN_CNT_CNT_1", "EV_CHS_CNT_1"}));
}

TEST_F(SkinShop, BuyingChargesOnceOwnsChoosesAndDressesThePlayerAtOnce) {
    // The 4 stored as the session comes back as the last number of EV_OPN_CNT_2_4 below.
    withBalance(300, {{"saveKey_session", 4}});
    starhop::Player& racer = player();
    touch(2);
    // Taken after the touch, so the button events in the list below come from the purchase and not
    // from the preview.
    const std::size_t from = mark();
    buy();
    // 300 less the price of 250. The single coins trace below shows that the charge was made in
    // one step.
    EXPECT_EQ(CoinCount::Get(), 50);
    EXPECT_EQ(coinTraces(from), 1);
    EXPECT_EQ(stored("saveKeySkins2"), 1);
    EXPECT_EQ(stored(Skins::saveKeyChoosen), 2);
    EXPECT_TRUE(Skins::IsOpened(&cell(2)));
    EXPECT_FALSE(plateShown(2));
    EXPECT_TRUE(marked(2));
    EXPECT_FALSE(marked(0));
    EXPECT_EQ(frame(2), "shopCellSelected");
    EXPECT_EQ(racer.spriteRenderer->sprite.name(), "racerArrow") << "before any frame runs";
    EXPECT_TRUE(skins->previewData.selectedGO->activeSelf());
    EXPECT_FALSE(skins->previewData.background->gameObject().activeSelf());
    EXPECT_EQ(sent(from), (std::vector<std::string>{"BTN_CNT", "BTN_CNT_CNT_2", "EV_CHS_CNT_2",
                                                    "EV_OPN_CNT_2", "EV_OPN_CNT_2_4"}));
}

// The comparison with the price allows equality: 250 less 250 leaves 0, and the skin at 100,
// affordable a moment ago, must be locked again.
TEST_F(SkinShop, ASkinPricedAtTheWholeBalanceIsBoughtLeavingNothing) {
    withBalance(250);
    touch(2);
    buy();
    EXPECT_EQ(CoinCount::Get(), 0);
    EXPECT_TRUE(Skins::IsOpened(&cell(2)));
    EXPECT_EQ(frame(1), "shopCellLocked") << "the balance of 0 locks the 100 skin now";
    EXPECT_EQ(frame(3), "shopCellLocked");
}

// One coin short of 250. Even the button events stay away, so a refused press leaves no mark in
// the analytics.
TEST_F(SkinShop, BuyingWithTooFewCoinsDoesNothing) {
    withBalance(249);
    touch(2);
    const std::size_t from = mark();
    buy();
    EXPECT_EQ(CoinCount::Get(), 249);
    EXPECT_EQ(coinTraces(from), 0);
    EXPECT_EQ(stored("saveKeySkins2"), -1);
    EXPECT_FALSE(Skins::IsOpened(&cell(2)));
    EXPECT_TRUE(marked(0));
    EXPECT_TRUE(sent(from).empty());
}

TEST_F(SkinShop, APurchaseTheStoreRefusesChargesNothingAndOwnsNothing) {
    withBalance(300);
    touch(2);
    const std::size_t from = mark();
    // The store begins to refuse only after the preview is set, so the purchase alone meets the
    // refusal. Balance, ownership, choice and events must all stay as they were.
    run->store.refusing = true;
    buy();
    EXPECT_EQ(CoinCount::Get(), 300);
    EXPECT_EQ(coinTraces(from), 0);
    EXPECT_EQ(stored("saveKeySkins2"), -1);
    EXPECT_FALSE(Skins::IsOpened(&cell(2)));
    EXPECT_TRUE(plateShown(2));
    EXPECT_TRUE(marked(0));
    EXPECT_FALSE(marked(2));
    EXPECT_TRUE(sent(from).empty());
    ASSERT_FALSE(run->logLines.empty());
    EXPECT_NE(run->logLines.back().find("no coins were charged"), std::string::npos);

    // The preview still holds skin 2, so a second press is enough and no new touch is needed.
    run->store.refusing = false;
    buy();
    EXPECT_EQ(CoinCount::Get(), 50) << "the shop goes on once the store takes it";
    EXPECT_TRUE(marked(2));
}

// The number in the key is the index in the table: saveKeySkins3 owns the fourth skin and none of
// its neighbours.
TEST_F(SkinShop, TheOwnedKeyOfAnIndexOwnsTheSkinAtThatPlace) {
    withBalance(0, {{"saveKeySkins3", 1}});
    EXPECT_TRUE(Skins::IsOpened(&cell(3)));
    EXPECT_FALSE(plateShown(3));
    EXPECT_EQ(frame(3), "shopCellActive") << "owned, so never locked";
    EXPECT_FALSE(Skins::IsOpened(&cell(1)));
    EXPECT_FALSE(Skins::IsOpened(&cell(2)));
}

TEST_F(SkinShop, TheLocksFollowEveryChangeOfTheBalance) {
    withBalance(100);
    EXPECT_EQ(frame(2), "shopCellLocked");
    // 100 and 150 make 250, exactly the price of skin 2, which unlocks. Taking 200 leaves 50,
    // below 100 as well, so both skins lock. No frame runs in between: the frames must follow the
    // change at once.
    CoinCount::Add(150);
    EXPECT_EQ(frame(2), "shopCellActive");
    CoinCount::Dec(200);
    EXPECT_EQ(frame(1), "shopCellLocked");
    EXPECT_EQ(frame(2), "shopCellLocked");
}

TEST_F(SkinShop, ACellOfAnotherShopIsNeitherOwnedNorFoundAnywhere) {
    load();
    // A cell that was never put in this shop's list. It and a null pointer must both be answered
    // with false, not with a crash.
    SkinItem stranger;
    EXPECT_FALSE(Skins::IsOpened(&stranger));
    EXPECT_FALSE(Skins::IsOpened(nullptr));
}

class StoredChoiceOutside : public SkinShop, public testing::WithParamInterface<int> {};

TEST_P(StoredChoiceOutside, FallsBackToTheFirstSkinAndSaysSo) {
    load({{std::string(Skins::saveKeyChoosen), GetParam()}});
    EXPECT_TRUE(marked(0));
    EXPECT_EQ(Skins::GetPlayerSkin().name(), "racerPlayer");
    EXPECT_EQ(stored(Skins::saveKeyChoosen), 0) << "the choice is mended in the store";
    // The key and the refused value must stand in the same log line, so two unrelated messages
    // cannot satisfy the check together.
    bool said = false;
    for (const std::string& line : run->logLines)
        said = said || (line.find("saveKeyChoosen") != std::string::npos &&
                        line.find(std::to_string(GetParam())) != std::string::npos);
    EXPECT_TRUE(said);
}

// The table has indexes 0 to 3, so 4 is the first one past its end; 99 lies far beyond it and -1
// just before its start.
INSTANTIATE_TEST_SUITE_P(Stored, StoredChoiceOutside, testing::Values(4, 99, -1));

}  // namespace
