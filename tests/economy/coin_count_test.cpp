// The coin wallet: a stored balance within the int range, changed by Add and Dec, each change
// stored before it is announced, and the coin labels that show it and own the announcement.

#include "economy/coin_count.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "support/test_engine.h"

namespace {

using starhop::CoinCount;
using testing_support::TestEngine;

class CoinWallet : public ::testing::Test {
protected:
    // A label on its own object, unborn until the scene comes to life.
    CoinCount& label(const std::string& name, bool unborn = true) {
        // An unborn object waits for bringToLife, while the other kind is added to a scene that
        // already runs, as in the test of the late label.
        platform::GameObject& object =
            unborn ? run->createUnbornObject(name) : run->createObject(name);
        auto& text = object.addComponent<platform::Text>();
        // A text that no balance can produce: a label that was never refreshed would show it
        // instead of passing for "0".
        text.text = "authored";
        CoinCount& coins = object.addComponent<CoinCount>();
        // Set after the component is added, so tests run a frame before they rely on what the
        // label shows.
        coins.count = &text;
        return coins;
    }
    static const std::string& shown(const CoinCount& coins) { return coins.count->text; }
    // The balances carried by the "coins" trace events, oldest first. An announced change adds one
    // entry, so an absent entry shows that a change was not announced.
    std::vector<int> tracedBalances() const {
        std::vector<int> seen;
        for (const auto& line : run.trace.events("coins"))
            seen.push_back(line["balance"]);
        return seen;
    }

    TestEngine run;
};

TEST_F(CoinWallet, OnAFirstStartEveryLabelShowsZero) {
    CoinCount& first = label("Coins");
    CoinCount& second = label("ShopCoins");
    run->bringToLife();
    run.frames(1);
    EXPECT_EQ(CoinCount::Get(), 0);
    EXPECT_EQ(shown(first), "0");
    EXPECT_EQ(shown(second), "0");
}

TEST_F(CoinWallet, TwoLabelsBothShowTheNewBalanceAfterOneAdd) {
    CoinCount& first = label("Coins");
    CoinCount& second = label("ShopCoins");
    run->bringToLife();
    run.frames(1);
    CoinCount::Add(250);
    EXPECT_EQ(shown(first), "250");
    EXPECT_EQ(shown(second), "250");
    // The fallback of -1 would show that nothing had been stored under the key.
    EXPECT_EQ(run.store.getInt(CoinCount::saveKey, -1), 250);
}

TEST_F(CoinWallet, SpendingMoreThanTheBalanceStoresANegativeBalanceShownWithAMinus) {
    CoinCount& coins = label("Coins");
    run->bringToLife();
    run.frames(1);
    CoinCount::Add(40);
    // 40 less 100 gives -60: the wallet itself does not refuse to overspend, so a caller has to
    // compare the price with the balance first.
    CoinCount::Dec(100);
    EXPECT_EQ(CoinCount::Get(), -60);
    EXPECT_EQ(shown(coins), "-60");
    CoinCount::Add(-15);
    EXPECT_EQ(shown(coins), "-75") << "a negative Add lowers the balance";
    EXPECT_EQ(tracedBalances(), (std::vector<int>{40, -60, -75}));
}

TEST_F(CoinWallet, TheBalanceStopsAtTheEndsOfTheIntRangeInsteadOfWrapping) {
    CoinCount& coins = label("Coins");
    run->bringToLife();
    run.frames(1);
    CoinCount::Add(2147483600);
    // 2147483600 and 200 make 2147483800, which is above INT_MAX, so the balance stops at
    // 2147483647.
    CoinCount::Add(200);
    EXPECT_EQ(CoinCount::Get(), INT_MAX);
    EXPECT_EQ(shown(coins), "2147483647");
    // From INT_MAX the first Dec gives 0 and the second -2147483647. Spending INT_MIN then adds
    // 2147483648, which ends at 1; negating INT_MIN as an int would overflow.
    CoinCount::Dec(INT_MAX);
    CoinCount::Dec(INT_MAX);
    CoinCount::Dec(INT_MIN);
    EXPECT_EQ(CoinCount::Get(), 1) << "INT_MIN spent is 2147483648 gained";
    // From 1 the first Dec gives -2147483646 and the second would pass the lower end, so the
    // balance stops at INT_MIN.
    CoinCount::Dec(INT_MAX);
    CoinCount::Dec(INT_MAX);
    EXPECT_EQ(CoinCount::Get(), INT_MIN);
}

TEST_F(CoinWallet, AChangeTheStoreRefusesKeepsTheBalanceAndIsNotAnnounced) {
    CoinCount& coins = label("Coins");
    run->bringToLife();
    run.frames(1);
    CoinCount::Add(30);
    // From here on the store rejects writes, so the balance, the label and the trace must all stay
    // at the earlier 30.
    run.store.refusing = true;
    CoinCount::Add(50);
    EXPECT_EQ(CoinCount::Get(), 30);
    EXPECT_EQ(shown(coins), "30");
    EXPECT_EQ(tracedBalances(), (std::vector<int>{30}));
}

TEST_F(CoinWallet, HandlersReadTheStoredNewBalanceAndAChangeByZeroIsAnnounced) {
    run->bringToLife();
    std::vector<int> heard;
    CoinCount::onCountChanged->add(platform::HandlerKey{this}, [&] {
        // Reads the store and not the wallet, so a balance announced before it was stored would be
        // heard as an old value.
        heard.push_back(run.store.getInt(CoinCount::saveKey, -1));
    });
    CoinCount::Add(7);
    // A change by nothing still reaches the handlers, which is why 7 is heard twice.
    CoinCount::Dec(0);
    CoinCount::Dec(3);
    EXPECT_EQ(heard, (std::vector<int>{7, 7, 4}));
    EXPECT_EQ(tracedBalances(), (std::vector<int>{7, 7, 4}));
}

TEST_F(CoinWallet, ALabelCreatedLaterDropsTheHandlersAddedBeforeIt) {
    label("Coins");
    run->bringToLife();
    run.frames(1);
    int shopRefreshes = 0;
    CoinCount::onCountChanged->add(platform::HandlerKey{this}, [&] { ++shopRefreshes; });
    CoinCount::Add(1);
    // Shows that the handler worked before the late label came, so its later silence is the
    // label's doing.
    ASSERT_EQ(shopRefreshes, 1);

    // This label joins the running scene. Once it has started, handlers added earlier are gone, so
    // code that listens to the balance must subscribe after the last label.
    CoinCount& late = label("LateCoins", false);
    run.frames(1);
    CoinCount::Add(1);
    EXPECT_EQ(shopRefreshes, 1) << "the shop no longer hears the balance";
    EXPECT_EQ(shown(late), "2");
}

TEST_F(CoinWallet, ADestroyedLabelNoLongerListensAndAButtonGrantsItsAmount) {
    CoinCount& kept = label("Coins");
    CoinCount& gone = label("ShopCoins");
    run->bringToLife();
    run.frames(1);
    // One handler for each label, so the drop to one below is the destroyed label's own.
    ASSERT_EQ(CoinCount::onCountChanged->size(), 2u);
    run->destroyImmediate(gone.gameObject());
    EXPECT_EQ(CoinCount::onCountChanged->size(), 1u);
    // The grant also runs the remaining handlers after a label is gone, so a handler left behind
    // would be called here.
    kept.onClick_Add(30);
    EXPECT_EQ(shown(kept), "30");
}

}  // namespace
