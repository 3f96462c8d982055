/*
 * Puts the memory store and the SQLite store through the same checks, using the SettingsStore
 * interface alone. A StoreKind carries a factory; the fixture's constructor calls it with a
 * temporary directory and a log, and keeps the store it gets. Each contract test first makes sure
 * that store is not null, then writes and reads through it. Listeners and batches are checked for
 * order as well as for values. The saturatedAdd() checks stand apart and need no store.
 */
#include "platform/store/settings_store.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/sqlite_store.h"
#include "platform/dev_log.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

// What every store promises, whatever keeps the values.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<SettingsStore>(const testing_support::TempDir&, DevLog&)> make;
};

class SettingsStoreContract : public ::testing::TestWithParam<StoreKind> {
protected:
    // The result of make() is not checked here, because gtest's ASSERT macros cannot be used in a
    // constructor. A new test has to begin with the null check itself.
    SettingsStoreContract() {
        log_.setEchoToStderr(false);
        store_ = GetParam().make(dir_, log_);
    }

    // Members are destroyed in reverse order, so the store goes before the log and the directory
    // it was made with.
    testing_support::TempDir dir_{"starhop-store"};
    DevLog log_;
    std::unique_ptr<SettingsStore> store_;
};

TEST_P(SettingsStoreContract, MissingKeyReadsAsTheCallersDefault) {
    ASSERT_NE(store_, nullptr);
    EXPECT_FALSE(store_->hasKey("CoinCountSaveKey"));
    EXPECT_EQ(store_->getInt("CoinCountSaveKey", 0), 0);
    EXPECT_EQ(store_->getInt("AudioSettingsmusic", 1), 1);
    // The same key with another default: had the read above stored its default, this would give 1.
    EXPECT_EQ(store_->getInt("AudioSettingsmusic", -7), -7);
}

TEST_P(SettingsStoreContract, WriteOverwritesAndLeavesOtherKeysAlone) {
    ASSERT_NE(store_, nullptr);
    store_->setInt("saveKeySkins1", 1);
    // One key is the beginning of the other, so matching by prefix would mix the two up or find
    // the bare saveKeySkins below.
    store_->setInt("saveKeySkins10", 10);
    store_->setInt("saveKeySkins1", 0);

    EXPECT_TRUE(store_->hasKey("saveKeySkins1"));
    // A stored 0 is a value, not an absent key: the default must not show through.
    EXPECT_EQ(store_->getInt("saveKeySkins1", 5), 0);
    EXPECT_EQ(store_->getInt("saveKeySkins10", 5), 10);
    EXPECT_FALSE(store_->hasKey("saveKeySkins"));
}

TEST_P(SettingsStoreContract, HoldsTheWholeIntRange) {
    ASSERT_NE(store_, nullptr);
    store_->setInt("low", INT_MIN);
    store_->setInt("high", INT_MAX);
    EXPECT_EQ(store_->getInt("low", 0), INT_MIN);
    EXPECT_EQ(store_->getInt("high", 0), INT_MAX);
}

TEST_P(SettingsStoreContract, ListenerHearsEveryWriteAfterTheValueIsInPlace) {
    ASSERT_NE(store_, nullptr);
    std::vector<std::pair<std::string, int>> heard;
    std::vector<int> readBackInListener;
    // The listener refers to locals of this test, while the store lives on in the fixture: nothing
    // may write once the body has ended.
    store_->setWriteListener([&](std::string_view key, int value) {
        heard.emplace_back(std::string(key), value);
        // INT_MIN is written by no call below, so it would mark a key not yet stored. A listener
        // told too early would read 40 instead of -5 at the last write.
        readBackInListener.push_back(store_->getInt(key, INT_MIN));
    });

    store_->setInt("CoinCountSaveKey", 40);
    store_->setInt("saveKeyChoosen", 2);
    // Writing the same value again is still a write the listener is told about.
    store_->setInt("CoinCountSaveKey", 40);
    store_->setInt("CoinCountSaveKey", -5);

    const std::vector<std::pair<std::string, int>> expected = {{"CoinCountSaveKey", 40},
                                                               {"saveKeyChoosen", 2},
                                                               {"CoinCountSaveKey", 40},
                                                               {"CoinCountSaveKey", -5}};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(readBackInListener, (std::vector<int>{40, 2, 40, -5}));
}

TEST_P(SettingsStoreContract, ABatchIsToldInOrderOnceAllOfItIsInPlace) {
    ASSERT_NE(store_, nullptr);
    std::vector<std::string> steps;
    store_->setWriteListener([&](std::string_view key, int value) {
        // Every write of the batch is readable by the first listener call already.
        steps.push_back(std::string(key) + "=" + std::to_string(value) + " seeing " +
                        std::to_string(store_->getInt("saveKeyChoosen", -1)));
    });
    SettingsStore::Batch purchase;
    purchase.setInt("CoinCountSaveKey", 100);
    // Added between two writes, yet expected after the last listener call. It reads 1 rather than
    // the default 0, so the write added after it is in place too.
    purchase.onStored(
        [&] { steps.push_back("stored " + std::to_string(store_->getInt("saveKeySkins2", 0))); });
    purchase.setInt("saveKeySkins2", 1);
    purchase.setInt("saveKeyChoosen", 2);
    EXPECT_TRUE(store_->commit(purchase));
    EXPECT_EQ(steps,
              (std::vector<std::string>{"CoinCountSaveKey=100 seeing 2", "saveKeySkins2=1 seeing 2",
                                        "saveKeyChoosen=2 seeing 2", "stored 1"}));
}

TEST(SaturatedAdd, StopsAtTheEndsOfTheIntRange) {
    EXPECT_EQ(saturatedAdd(INT_MAX, 1), INT_MAX);
    // The sum is 2147483800, which is 153 above INT_MAX.
    EXPECT_EQ(saturatedAdd(2147483600, 200), INT_MAX);
    EXPECT_EQ(saturatedAdd(INT_MIN, -1), INT_MIN);
    // The cast comes before the minus: INT_MIN has no positive counterpart in int, and negating it
    // there would overflow.
    EXPECT_EQ(saturatedAdd(0, -static_cast<long long>(INT_MIN)), INT_MAX);
    EXPECT_EQ(saturatedAdd(INT_MAX, INT_MIN), -1);
    EXPECT_EQ(saturatedAdd(40, -15), 25);
}

TEST_P(SettingsStoreContract, ReplacedListenerAloneIsTold) {
    ASSERT_NE(store_, nullptr);
    int first = 0;
    int second = 0;
    store_->setWriteListener([&](std::string_view, int) { ++first; });
    store_->setInt("a", 1);
    store_->setWriteListener([&](std::string_view, int) { ++second; });
    store_->setInt("a", 2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

INSTANTIATE_TEST_SUITE_P(Stores, SettingsStoreContract,
                         ::testing::Values(StoreKind{"Memory",
                                                     [](const testing_support::TempDir&, DevLog&) {
                                                         return std::unique_ptr<SettingsStore>(
                                                             std::make_unique<MemoryStore>());
                                                     }},
                                           StoreKind{"Sqlite",
                                                     [](const testing_support::TempDir& dir,
                                                        DevLog& log) {
                                                         auto store = SqliteStore::open(
                                                             dir.path() / "settings.sqlite", log);
                                                         // A failed open becomes a null pointer, which the
                                                         // check at the start of each contract test reports.
                                                         return store ? std::move(*store) : nullptr;
                                                     }}),
                         [](const ::testing::TestParamInfo<StoreKind>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

}  // namespace
}  // namespace platform
