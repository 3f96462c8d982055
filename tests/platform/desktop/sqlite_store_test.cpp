/*
 * Exercises SqliteStore on real files, mostly in a temporary directory, and looks at the outcome
 * from three sides: through the store, through separate SQLite connections, and by comparing the
 * bytes on disk. The cases fall into three groups. A healthy or older store opens and keeps its
 * values, a file that is no store is moved aside and replaced, and a store that is in use, newer
 * or out of reach is refused and left untouched. An open store holds its file, so tests close it
 * before opening the same file again, unless the refusal is what they test.
 */
#include "platform/desktop/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/dev_log.h"
#include "support/temp_dir.h"
#include "support/tiny_disk.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

class SqliteStoreTest : public ::testing::Test {
protected:
    SqliteStoreTest() {
        log_.setEchoToStderr(false);
        // Only error lines are kept, so an empty `errors_` says nothing about lines of other
        // levels.
        log_.setListener([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) {
                errors_.emplace_back(text);
            }
        });
    }

    // Opens whatever `file_` names at the moment, so a test may point it elsewhere first. On
    // failure the test is marked failed and null comes back, which callers must check before using
    // the store.
    std::unique_ptr<SettingsStore> open() {
        auto store = SqliteStore::open(file_, log_);
        EXPECT_TRUE(store) << store.error();
        return store ? std::move(*store) : nullptr;
    }

    // Everything in the directory but the store itself.
    std::vector<fs::path> othersInDirectory() const {
        std::vector<fs::path> others;
        for (const auto& entry : fs::directory_iterator(dir_.path())) {
            if (entry.path() != file_) {
                others.push_back(entry.path());
            }
        }
        return others;
    }

    // Declared ahead of `file_`, whose initial value is built from this directory's path.
    TempDir dir_{"starhop-store"};
    fs::path file_ = dir_.path() / "settings.sqlite";
    DevLog log_;
    std::vector<std::string> errors_;
};

// Runs SQL on the store's file behind its back, as another program would.
void runSql(const fs::path& file, const char* sql) {
    // sqlite3_open creates a missing file, so this helper also builds stores from nothing. A
    // failed ASSERT leaves just this function, not the test that called it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message != nullptr ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// Reads a key past the store's own code, and gives nullopt when the file cannot be opened or has
// no such row. The connection is read-only so that looking cannot create or alter the file. The
// key is bound with its length, so a NUL inside it counts.
std::optional<long long> readWithOwnConnection(const fs::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<long long> value;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &select, nullptr);
        sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(select) == SQLITE_ROW) {
            value = sqlite3_column_int64(select, 0);
        }
        sqlite3_finalize(select);
    }
    // SQLite usually hands out a handle even when opening fails, so it is closed on both paths.
    sqlite3_close(db);
    return value;
}

TEST_F(SqliteStoreTest, CreatesItsDirectoryAndFile) {
    // Two folders are missing above the file, not just the last one.
    file_ = dir_.path() / "deep" / "er" / "settings.sqlite";
    auto store = open();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(fs::is_regular_file(file_));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SqliteStoreTest, ValuesSurviveClosingAndReopening) {
    {
        // The block ends the store's life before the file is opened again; while it lived, the
        // second open would be refused.
        auto store = open();
        ASSERT_NE(store, nullptr);
        store->setInt("CoinCountSaveKey", 120);
        store->setInt("saveKey_winkatka", 3);
        // A second write to the same key must replace the first value rather than fail on the
        // primary key.
        store->setInt("saveKey_winkatka", 4);
        store->setInt("AudioSettingsmusic", 0);
        store->setInt("low", INT_MIN);
    }
    auto reopened = open();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->getInt("CoinCountSaveKey", 0), 120);
    EXPECT_EQ(reopened->getInt("saveKey_winkatka", 0), 4);
    // The default differs from the stored 0, so a value that was lost would read as 1 and show.
    EXPECT_EQ(reopened->getInt("AudioSettingsmusic", 1), 0);
    EXPECT_EQ(reopened->getInt("low", 0), INT_MIN);
    // This is merely the beginning of a stored key, so it is found only if keys are matched
    // loosely.
    EXPECT_FALSE(reopened->hasKey("saveKey"));
    EXPECT_TRUE(errors_.empty());
    EXPECT_TRUE(othersInDirectory().empty()) << "a healthy store was moved aside";
}

TEST_F(SqliteStoreTest, WriteIsCommittedWhenItReturns) {
    auto store = open();
    ASSERT_NE(store, nullptr);
    store->setInt("CoinCountSaveKey", 75);
    // Another connection sees it only if no transaction is left open.
    EXPECT_EQ(readWithOwnConnection(file_, "CoinCountSaveKey"), 75);
    // The first write inserted the row and this one changes it; both must be committed by the time
    // they return.
    store->setInt("CoinCountSaveKey", 80);
    EXPECT_EQ(readWithOwnConnection(file_, "CoinCountSaveKey"), 80);
}

TEST_F(SqliteStoreTest, KeysAreDataNeverSql) {
    // Quotes, a parameter mark, format marks, bytes beyond ASCII and a NUL must all come back as
    // the same key. The last entry passes its length, 3 + 1 + 6 = 10, because a string built from
    // the bare literal would end at the NUL.
    const std::vector<std::string> keys = {
        "x'); DROP TABLE settings;--",
        "'",
        "it's",
        "say \"hi\"",
        "a\"; DELETE FROM settings WHERE \"1\"=\"1",
        "?1",
        "%s{}",
        "",
        "spaces and\ttab",
        "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87",
        std::string("nul\0inside", 10),
    };
    {
        auto store = open();
        ASSERT_NE(store, nullptr);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            store->setInt(keys[i], static_cast<int>(i) + 100);
        }
        // A default string_view has a null data pointer. Binding that as it is would make the key
        // SQL NULL, which a lookup with = does not match.
        store->setInt(std::string_view(), 7);
    }
    auto reopened = open();
    ASSERT_NE(reopened, nullptr);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].empty()) {
            continue;
        }
        EXPECT_EQ(reopened->getInt(keys[i], -1), static_cast<int>(i) + 100) << keys[i];
    }
    // The null view and "" are the same key, so the later write wins.
    EXPECT_EQ(reopened->getInt("", -1), 7);
    EXPECT_FALSE(reopened->hasKey("nul")) << "a key was cut at its NUL";
    // Reading the first key through another connection shows that the table still stands and that
    // the key was stored letter for letter.
    EXPECT_EQ(readWithOwnConnection(file_, keys[0]), 100);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SqliteStoreTest, StoredValuesThatAreNoIntReadAsDefaultAndAreLogged) {
    // An INTEGER column in SQLite still accepts text, fractions and NULL, so such rows can really
    // occur. 5000000000 is a proper SQLite integer but lies beyond a 32-bit int, whose largest
    // value is 2147483647.
    runSql(file_,
           "CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER);"
           "INSERT INTO settings VALUES ('CoinCountSaveKey', 9), ('big', 5000000000),"
           "('word', 'abc'), ('half', 1.5), ('nothing', NULL);");
    auto store = open();
    ASSERT_NE(store, nullptr);
    // The bad rows must not spoil the good one beside them.
    EXPECT_EQ(store->getInt("CoinCountSaveKey", 0), 9);
    for (const char* key : {"big", "word", "half", "nothing"}) {
        EXPECT_FALSE(store->hasKey(key)) << key;
        EXPECT_EQ(store->getInt(key, 3), 3) << key;
        // The quotes are part of the search, so the word has to stand in the line as a quoted key
        // and not by chance inside other text.
        const std::string quotedKey = std::string("'").append(key).append("'");
        const bool logged = std::any_of(errors_.begin(), errors_.end(), [&](const auto& line) {
            return line.find(quotedKey) != std::string::npos &&
                   line.find(file_.string()) != std::string::npos;
        });
        EXPECT_TRUE(logged) << "no error line names " << key << " and the file";
    }
    EXPECT_TRUE(othersInDirectory().empty()) << "a readable store was moved aside";
}

TEST_F(SqliteStoreTest, AHugeKeyIsNamedByItsBeginningOnly) {
    // SQLite's printf repeats the character as often as the precision says, which gives a key of a
    // million letters without writing them here.
    runSql(file_,
           "CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER);"
           "INSERT INTO settings VALUES (printf('%.*c', 1000000, 'k'), 'not a number');");
    auto store = open();
    ASSERT_NE(store, nullptr);
    // No key has been asked for yet, so the line must come from opening the store.
    ASSERT_EQ(errors_.size(), 1u);
    // The message has to show at least 200 letters, then the ellipsis inside the closing quote;
    // the size limit below catches a key written out in full.
    EXPECT_NE(errors_[0].find(std::string(200, 'k') + "…'"), std::string::npos);
    EXPECT_LT(errors_[0].size(), 1000u);
}

// How a file can fail to be a store. Each writes the file it names.
struct BrokenFile {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    void (*make)(const fs::path& file);
};

// The seed is fixed and the standard defines this generator's output, so the same bytes come on
// each run and a failure can be repeated.
std::string noise(std::size_t size) {
    std::mt19937 random(20240601);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random() & 0xff);
    }
    return bytes;
}

const BrokenFile kBrokenFiles[] = {
    {"Garbage", [](const fs::path& file) { writeBytes(file, noise(3000)); }},
    {"ShortText", [](const fs::path& file) { writeBytes(file, "coins=100\n"); }},
    {"SqliteHeaderThenGarbage",
     [](const fs::path& file) {
         // The literal's own NUL belongs to the 16-byte header, hence the explicit length. The
         // header alone makes the file look like a database, and the damage shows when SQLite
         // reads further.
         writeBytes(file, std::string("SQLite format 3\0", 16) + noise(8192 - 16));
     }},
    {"Truncated",
     [](const fs::path& file) {
         // Two thousand rows make the database several pages long, so that cutting it takes away
         // real content.
         runSql(file,
                "CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                "INSERT INTO settings SELECT 'saveKeySkins' || i, i FROM n;");
         const std::string whole = readBytes(file);
         // The extra 100 bytes put the cut inside a page rather than on its edge. A file of 40960
         // bytes, for instance, would keep 20580, which is five pages of 4096 bytes and 100 bytes
         // of the sixth.
         writeBytes(file, whole.substr(0, whole.size() / 2 + 100));
     }},
    {"WrongColumns",
     [](const fs::path& file) {
         // A sound database whose table has the right name but the wrong columns, so an integrity
         // check alone would not turn it away.
         runSql(file, "CREATE TABLE settings (key TEXT, value TEXT, extra BLOB);");
     }},
    {"AnotherProgramsDatabase",
     [](const fs::path& file) {
         // Also sound, but without a settings table and with no version set. Compare the newer
         // store with another layout further down, which its version number protects from being
         // moved.
         runSql(file,
                "CREATE TABLE scores (name TEXT, points INTEGER);"
                "INSERT INTO scores VALUES ('ann', 3);");
     }},
};

class SqliteStoreBrokenFile : public SqliteStoreTest,
                              public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(SqliteStoreBrokenFile, IsMovedAsideLoggedAndReplacedByAnEmptyStore) {
    GetParam().make(file_);
    // Taken before the store sees the file, to prove later that the copy set aside is the same
    // byte for byte.
    const std::string brokenBytes = readBytes(file_);
    ASSERT_FALSE(brokenBytes.empty());

    {
        auto store = open();
        ASSERT_NE(store, nullptr);
        // The truncated case did hold this key, so finding it would mean that the new store had
        // taken over part of the broken file.
        EXPECT_FALSE(store->hasKey("saveKeySkins1"));
        EXPECT_EQ(store->getInt("CoinCountSaveKey", 0), 0);
        store->setInt("CoinCountSaveKey", 33);
    }

    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find(file_.string()), std::string::npos) << errors_[0];

    const auto others = othersInDirectory();
    // Exactly one other file may remain, so a leftover journal would fail the test as well.
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(readBytes(others[0]), brokenBytes) << "the broken file was changed";
    EXPECT_NE(errors_[0].find(others[0].string()), std::string::npos)
        << "the log line should say where the file went: " << errors_[0];

    auto reopened = open();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->getInt("CoinCountSaveKey", 0), 33);
    // The count stays at one because the replacement is a healthy store and opening it again has
    // nothing to report.
    EXPECT_EQ(errors_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SqliteStoreBrokenFile, ::testing::ValuesIn(kBrokenFiles),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SqliteStoreTest, EveryBrokenFileIsKeptEvenWhenTwoBreakInTheSameSecond) {
    const std::string first = noise(2000);
    const std::string second = "second broken file";
    writeBytes(file_, first);
    // The returned store is a temporary that closes at the end of this statement, so the file is
    // free to be overwritten next.
    ASSERT_NE(open(), nullptr);
    writeBytes(file_, second);
    ASSERT_NE(open(), nullptr);

    std::vector<std::string> kept;
    // The names given to files set aside are not fixed here, so the contents are compared, sorted
    // because a directory lists its entries in no set order.
    for (const auto& other : othersInDirectory()) {
        kept.push_back(readBytes(other));
    }
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> expected = {first, second};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(errors_.size(), 2u);
}

// Paths where no store can be made: open refuses them with a message naming the path.
struct UnusablePath {
    const char* name;
    // Puts the obstacle into the test's directory and returns the path to try.
    fs::path (*make)(const fs::path& dir);
};

const UnusablePath kUnusablePaths[] = {
    {"UnderARegularFile",
     [](const fs::path& dir) {
         writeBytes(dir / "plain", "not a directory");
         return dir / "plain" / "starhop" / "settings.sqlite";
     }},
    {"ParentIsARegularFile",
     [](const fs::path& dir) {
         writeBytes(dir / "plain", "not a directory");
         return dir / "plain" / "settings.sqlite";
     }},
    {"IsADirectory",
     [](const fs::path& dir) {
         // A folder already bears the store's name, so the parent is fine but the file itself
         // cannot be opened.
         fs::create_directories(dir / "settings.sqlite");
         return dir / "settings.sqlite";
     }},
    {"Empty", [](const fs::path&) { return fs::path(); }},
};

class SqliteStoreUnusablePath : public SqliteStoreTest,
                                public ::testing::WithParamInterface<UnusablePath> {};

TEST_P(SqliteStoreUnusablePath, GivesNoStoreAndAMessageNamingThePath) {
    const fs::path path = GetParam().make(dir_.path());
    auto store = SqliteStore::open(path, log_);
    EXPECT_FALSE(store);
    const std::string& error = store.error();
    ASSERT_FALSE(error.empty());
    // This word is asked of the message even when the path is empty and there is no path to name.
    EXPECT_NE(error.find("settings"), std::string::npos) << error;
    if (!path.empty()) {
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    }
    // Just the cases that made this file reach the check: the obstacle itself must not be
    // overwritten.
    if (fs::is_regular_file(dir_.path() / "plain")) {
        EXPECT_EQ(readBytes(dir_.path() / "plain"), "not a directory");
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SqliteStoreUnusablePath, ::testing::ValuesIn(kUnusablePaths),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Gives "ok" for a sound database and otherwise the first complaint SQLite returns, or "cannot
// open" if it gets no row at all.
std::string integrityOf(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string answer = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
        if (sqlite3_step(check) == SQLITE_ROW) {
            // The text belongs to the statement and goes away with it, so it is copied into the
            // string before sqlite3_finalize.
            answer = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        }
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return answer;
}

TEST_F(SqliteStoreTest, ABatchIsStoredWholeOrNotAtAll) {
    auto store = open();
    ASSERT_NE(store, nullptr);
    // The value the refused purchase must leave behind: the batch tries to turn 900 into 400.
    store->setInt("CoinCountSaveKey", 900);
    // Another program's trigger refuses the last write of the purchase, after the first two
    // have gone through.
    runSql(file_,
           "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'saveKeyChoosen' "
           "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;");
    std::vector<std::string> heard;
    // Attached after the first write, so `heard` can hold nothing but keys from the batch.
    store->setWriteListener([&](std::string_view key, int) { heard.emplace_back(key); });
    bool stored = false;

    SettingsStore::Batch purchase;
    purchase.setInt("CoinCountSaveKey", 400);
    purchase.setInt("saveKeySkins1", 1);
    purchase.setInt("saveKeyChoosen", 1);
    purchase.onStored([&] { stored = true; });
    // The first two writes go through inside the transaction and the third is refused, so a false
    // result has to undo both.
    EXPECT_FALSE(store->commit(purchase));

    // Asked of the store and then of the file, because a value changed in one and not the other
    // would come apart at the next start.
    EXPECT_EQ(store->getInt("CoinCountSaveKey", 0), 900);
    EXPECT_FALSE(store->hasKey("saveKeySkins1"));
    EXPECT_EQ(readWithOwnConnection(file_, "CoinCountSaveKey"), 900);
    EXPECT_EQ(readWithOwnConnection(file_, "saveKeySkins1"), std::nullopt);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(stored);
    ASSERT_EQ(errors_.size(), 1u);
    // The trigger refused a different key, so the error line must name the batch's keys and not
    // merely the one that failed.
    EXPECT_NE(errors_[0].find("saveKeySkins1"), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find("refused by the test"), std::string::npos) << errors_[0];

    runSql(file_, "DROP TRIGGER refuse");
    // The same batch is used again, so a failed commit must leave its writes and its callback in
    // place.
    EXPECT_TRUE(store->commit(purchase));
    // The listener hears the keys in the order they were added to the batch, and only now that
    // they are stored.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"CoinCountSaveKey", "saveKeySkins1", "saveKeyChoosen"}));
    EXPECT_TRUE(stored);
    EXPECT_EQ(readWithOwnConnection(file_, "saveKeyChoosen"), 1);
    EXPECT_EQ(readWithOwnConnection(file_, "CoinCountSaveKey"), 400);
}

TEST_F(SqliteStoreTest, ASecondOpenWhileTheFirstHoldsTheStoreIsRefusedAsInUse) {
    auto first = open();
    ASSERT_NE(first, nullptr);
    first->setInt("CoinCountSaveKey", 70);
    // Copied while the first store is open, to show that the refused attempt writes nothing to the
    // file.
    const std::string bytes = readBytes(file_);

    SqliteStore::Findings found;
    const auto refused = SqliteStore::open(file_, log_, &found);
    EXPECT_FALSE(refused);
    const std::string& error = refused.error();
    // The flag lets a caller recognise this refusal without reading the message.
    EXPECT_TRUE(found.inUse);
    EXPECT_NE(error.find(file_.string()), std::string::npos) << error;
    EXPECT_NE(error.find("another copy of the game"), std::string::npos) << error;
    EXPECT_EQ(readBytes(file_), bytes);

    // Destroying the store is what gives up its hold; no separate call is needed.
    first.reset();
    auto again = open();
    ASSERT_NE(again, nullptr) << "closing the store releases it";
    EXPECT_EQ(again->getInt("CoinCountSaveKey", 0), 70);
}

// Another path to the same file, made beside the store.
struct OtherPath {
    const char* name;
    // Makes the link and returns the path through it. The store must already exist, since a hard
    // link needs a file to point at.
    fs::path (*make)(const fs::path& file);
};

const OtherPath kOtherPaths[] = {
    {"SymbolicLink",
     [](const fs::path& file) {
         fs::path link = file.parent_path() / "symbolic.sqlite";
         fs::create_symlink(file, link);
         return link;
     }},
    {"HardLink",
     [](const fs::path& file) {
         fs::path link = file.parent_path() / "hard.sqlite";
         fs::create_hard_link(file, link);
         return link;
     }},
    {"SymbolicLinkToTheFolder",
     [](const fs::path& file) {
         // Here the file name stays the same and the folder differs, so comparing the last part of
         // the path tells nothing.
         const fs::path folder = file.parent_path() / "linked-folder";
         fs::create_directory_symlink(file.parent_path(), folder);
         return folder / file.filename();
     }},
};

class SqliteStoreOtherPath : public SqliteStoreTest,
                             public ::testing::WithParamInterface<OtherPath> {};

TEST_P(SqliteStoreOtherPath, MeetsTheLockOfTheCopyThatHoldsTheFile) {
    auto first = open();
    ASSERT_NE(first, nullptr);
    first->setInt("CoinCountSaveKey", 70);
    const fs::path other = GetParam().make(file_);

    // The hold must belong to the file and not to the spelling of its path, or both copies would
    // open.
    SqliteStore::Findings found;
    const auto refused = SqliteStore::open(other, log_, &found);
    ASSERT_FALSE(refused) << "two copies would both write the one file";
    EXPECT_TRUE(found.inUse);
    EXPECT_NE(refused.error().find("another copy of the game"), std::string::npos)
        << refused.error();

    first.reset();
    auto through = SqliteStore::open(other, log_);
    ASSERT_TRUE(through) << through.error();
    EXPECT_EQ((*through)->getInt("CoinCountSaveKey", 0), 70);
    // `through` is still open at this point, so the plain path must now be refused in its turn.
    EXPECT_FALSE(SqliteStore::open(file_, log_)) << "and the other way round";
}

INSTANTIATE_TEST_SUITE_P(Kinds, SqliteStoreOtherPath, ::testing::ValuesIn(kOtherPaths),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// SQLite reports 0 for a database whose version was not set, so -1 is left to mean that the file
// could not be read.
int versionOf(const fs::path& file) {
    sqlite3* db = nullptr;
    int version = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* pragma = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &pragma, nullptr);
        if (sqlite3_step(pragma) == SQLITE_ROW) {
            version = sqlite3_column_int(pragma, 0);
        }
        sqlite3_finalize(pragma);
    }
    sqlite3_close(db);
    return version;
}

// Stores as earlier and later builds of the game leave them, each holding 250 coins.
struct OtherVersion {
    const char* name;
    const char* sql;
    bool opens;  // else refused as a newer version's and left as it is
};

// The version decides before the layout does. With version 0 or 1 and the two needed columns a
// store opens, extra columns or not; versions 2 and 7 are refused, even where no settings table
// exists. The write-ahead log mode is recorded in the file itself, so switching it back would
// change the bytes the test compares.
const OtherVersion kOtherVersions[] = {
    {"FirstBuildsWithoutAVersion",
     "CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER);"
     "INSERT INTO settings VALUES ('CoinCountSaveKey', 250), ('saveKeySkins2', 1);",
     true},
    {"WithoutAVersionAndAColumnMore",
     "CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER, changed INTEGER);"
     "INSERT INTO settings VALUES ('CoinCountSaveKey', 250, 9), ('saveKeySkins2', 1, 9);",
     true},
    {"TodaysVersionAndAColumnMore",
     "CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER, note TEXT DEFAULT 'x');"
     "INSERT INTO settings (key, value) VALUES ('CoinCountSaveKey', 250), ('saveKeySkins2', 1);"
     "PRAGMA user_version = 1;",
     true},
    {"ANewerVersion",
     "CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER);"
     "INSERT INTO settings VALUES ('CoinCountSaveKey', 250), ('saveKeySkins2', 1);"
     "PRAGMA user_version = 2;",
     false},
    {"ANewerVersionWithAWriteAheadLog",
     "PRAGMA journal_mode = WAL;"
     "CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER);"
     "INSERT INTO settings VALUES ('CoinCountSaveKey', 250), ('saveKeySkins2', 1);"
     "PRAGMA user_version = 2;",
     false},
    {"ANewerVersionWithAnotherLayout",
     "CREATE TABLE progress (name TEXT, amount INTEGER);"
     "INSERT INTO progress VALUES ('coins', 250);"
     "PRAGMA user_version = 7;",
     false},
};

class SqliteStoreOtherVersion : public SqliteStoreTest,
                                public ::testing::WithParamInterface<OtherVersion> {};

TEST_P(SqliteStoreOtherVersion, OpensOlderOnesUnchangedInMeaningAndLeavesNewerOnesAlone) {
    const OtherVersion& c = GetParam();
    runSql(file_, c.sql);
    // runSql has closed its connection by now, so even the case with a write-ahead log has its
    // content in the main file.
    const std::string bytes = readBytes(file_);

    SqliteStore::Findings found;
    auto store = SqliteStore::open(file_, log_, &found);
    EXPECT_TRUE(othersInDirectory().empty()) << "the player's file was moved aside";
    EXPECT_TRUE(found.movedAside.empty());
    // The message is put together only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    // A newer store must be recognised as such through the findings and stay as it is; the rest of
    // the test is for stores that open.
    if (!c.opens) {
        ASSERT_FALSE(store);
        EXPECT_TRUE(found.newer);
        EXPECT_NE(store.error().find("newer version"), std::string::npos) << store.error();
        EXPECT_NE(store.error().find(file_.string()), std::string::npos) << store.error();
        EXPECT_EQ(readBytes(file_), bytes) << "a newer version's store is left as it is";
        return;
    }
    ASSERT_TRUE(store) << store.error();
    EXPECT_EQ((*store)->getInt("CoinCountSaveKey", 0), 250);
    EXPECT_EQ((*store)->getInt("saveKeySkins2", 0), 1);
    // Opening raises the version of an older store: one that began at 0 now carries the current
    // number.
    EXPECT_EQ(versionOf(file_), SqliteStore::kSchemaVersion);
    EXPECT_TRUE((*store)->setInt("CoinCountSaveKey", 300));
    // The arrow reaches through the result to the pointer it holds, so this closes the database
    // before other connections look at it.
    store->reset();
    EXPECT_EQ(readWithOwnConnection(file_, "CoinCountSaveKey"), 300);
    EXPECT_EQ(integrityOf(file_), "ok");
}

INSTANTIATE_TEST_SUITE_P(Kinds, SqliteStoreOtherVersion, ::testing::ValuesIn(kOtherVersions),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SqliteStoreTest, AnOlderStoreThatCannotBeBroughtUpToDateIsLeftAsItWas) {
    runSql(file_,
           "CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER);"
           "INSERT INTO settings VALUES ('CoinCountSaveKey', 250);");
    const std::string bytes = readBytes(file_);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock but still lets others read. The store can therefore see
    // that its version is old and yet cannot write the new one.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_FALSE(SqliteStore::open(file_, log_)) << "another program holds the write lock";
    // Closing the connection rolls its empty transaction back and frees the lock, so the reads
    // below meet the file at rest.
    sqlite3_close(other);
    EXPECT_EQ(readBytes(file_), bytes);
    // Still 0, so the failed update did not leave the new number behind.
    EXPECT_EQ(versionOf(file_), 0);
}

// A store of ours that cannot be used as it stands: it is refused and left as it was, never
// moved aside. `spoil` may return something to hold while the store opens.
struct UntouchedFile {
    const char* name;
    // Root reads and writes files whatever their mode, so those cases run without it.
    bool withoutRootOnly;
    // A std::function and not a plain pointer, because some of the lambdas return nullptr, which
    // it converts to the shared_ptr.
    std::function<std::shared_ptr<void>(const fs::path& file)> spoil;
};

const UntouchedFile kUntouchedFiles[] = {
    {"ModeZero", true,
     [](const fs::path& file) {
         fs::permissions(file, fs::perms::none);
         return nullptr;
     }},
    {"ReadOnlyFile", true,
     [](const fs::path& file) {
         fs::permissions(file, fs::perms::owner_read);
         return nullptr;
     }},
    {"ReadOnlyFolder", true,
     [](const fs::path& file) {
         // The file itself stays writable, but SQLite cannot create a journal beside it. The
         // execute bit is kept because without it the file could not be reached at all.
         fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
         // Put back so that the test's folder can be removed.
         return std::shared_ptr<void>(nullptr, [folder = file.parent_path()](void*) {
             // A shared_ptr that was given a deleter calls it even when its pointer is null, so
             // this runs as soon as the test lets go.
             fs::permissions(folder, fs::perms::owner_all);
         });
     }},
    {"LockedByAnotherProgram", false,
     [](const fs::path& file) -> std::shared_ptr<void> {
         sqlite3* db = nullptr;
         sqlite3_open(file.c_str(), &db);
         // An exclusive transaction keeps other connections from reading as well as writing,
         // unlike the immediate one used above. It lasts until the deleter closes this connection.
         sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
         return std::shared_ptr<void>(db,
                                      [](void* raw) { sqlite3_close(static_cast<sqlite3*>(raw)); });
     }},
};

class SqliteStoreUntouchedFile : public SqliteStoreTest,
                                 public ::testing::WithParamInterface<UntouchedFile> {};

TEST_P(SqliteStoreUntouchedFile, IsRefusedAndLeftAsItWas) {
    if (GetParam().withoutRootOnly && ::geteuid() == 0) {
        GTEST_SKIP() << "root may read and write any file; the read-only mount below stands in";
    }
    {
        // Makes a healthy store with a known value and closes it, so that the refusal below can
        // come only from what `spoil` does.
        auto store = open();
        ASSERT_NE(store, nullptr);
        store->setInt("CoinCountSaveKey", 1234);
    }
    const std::string bytes = readBytes(file_);
    {
        // Must live until the refused open is over. The end of the block releases the lock or
        // restores the folder before the file is examined.
        const std::shared_ptr<void> held = GetParam().spoil(file_);
        const auto refused = SqliteStore::open(file_, log_);
        EXPECT_FALSE(refused);
        const std::string& error = refused.error();
        EXPECT_NE(error.find(file_.string()), std::string::npos) << error;
        EXPECT_NE(error.find("left as it is"), std::string::npos) << error;
    }
    // The cases that change the file's mode do not restore it themselves, and without read access
    // the comparison below could not be made.
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readBytes(file_), bytes);
    EXPECT_TRUE(othersInDirectory().empty()) << "the player's file was moved aside";
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(readWithOwnConnection(file_, "CoinCountSaveKey"), 1234);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SqliteStoreUntouchedFile, ::testing::ValuesIn(kUntouchedFiles),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SqliteStoreTest, AFifoAtThePathIsRefusedWithoutWaitingForAWriter) {
    // Opening a FIFO for reading normally waits until someone opens it for writing, and no one
    // does here. The store has to notice the kind of file before it waits.
    ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0);
    const auto refused = SqliteStore::open(file_, log_);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error().find("FIFO"), std::string::npos) << refused.error();
    EXPECT_TRUE(fs::is_fifo(file_));
}

class SqliteStoreOnATinyDisk : public SqliteStoreTest {
protected:
    // Moves `file_` onto the small disk, so open() in the base class uses it unchanged. Where the
    // disk cannot be mounted, the skip keeps the test body from running with a null `disk_`.
    void SetUp() override {
        std::string why;
        disk_ = testing_support::TinyDisk::mount(dir_.path() / "disk", 256, &why);
        if (!disk_) {
            GTEST_SKIP() << why;
        }
        file_ = disk_->path() / "settings.sqlite";
    }

    // Belongs to the derived class and is therefore destroyed before the base's `dir_`, which
    // contains the mount point.
    std::unique_ptr<testing_support::TinyDisk> disk_;
};

TEST_F(SqliteStoreOnATinyDisk, AFullDiskRefusesABatchAndChangesNothing) {
    auto store = open();
    ASSERT_NE(store, nullptr);
    // Stored while there is still room, so there is an older value to fall back on when the batch
    // fails.
    store->setInt("CoinCountSaveKey", 3000);
    disk_->fill();

    SettingsStore::Batch purchase;
    purchase.setInt("CoinCountSaveKey", 2500);
    purchase.setInt("saveKeySkins1", 1);
    purchase.setInt("saveKeyChoosen", 1);
    EXPECT_FALSE(store->commit(purchase));
    // The store must answer 3000 and not 2500, though the batch had already offered it the new
    // value.
    EXPECT_EQ(store->getInt("CoinCountSaveKey", 0), 3000);
    EXPECT_FALSE(store->hasKey("saveKeySkins1"));
    ASSERT_FALSE(errors_.empty());
    EXPECT_NE(errors_.back().find("full"), std::string::npos) << errors_.back();

    disk_->makeRoom();
    // Neither the store nor the batch is made anew, so the earlier failure must not have left a
    // transaction open.
    EXPECT_TRUE(store->commit(purchase)) << "the store goes on once there is room again";
    store.reset();
    EXPECT_EQ(integrityOf(file_), "ok");
    EXPECT_EQ(readWithOwnConnection(file_, "CoinCountSaveKey"), 2500);
    EXPECT_EQ(readWithOwnConnection(file_, "saveKeySkins1"), 1);
}

TEST_F(SqliteStoreOnATinyDisk, AStoreOnAFullOrReadOnlyDiskIsRefusedAndLeftAsItWas) {
    {
        auto store = open();
        ASSERT_NE(store, nullptr);
        store->setInt("CoinCountSaveKey", 3000);
    }
    const std::string bytes = readBytes(file_);
    disk_->fill();
    // The store is already up to date and needs no upgrade, yet it must be refused at once and not
    // at the player's first save.
    const auto onAFullDisk = SqliteStore::open(file_, log_);
    EXPECT_FALSE(onAFullDisk);
    EXPECT_NE(onAFullDisk.error().find(file_.string()), std::string::npos) << onAFullDisk.error();
    EXPECT_EQ(readBytes(file_), bytes);

    // Room is made first, so that the read-only mount is the one obstacle left.
    disk_->makeRoom();
    ASSERT_TRUE(disk_->makeReadOnly());
    const auto onAReadOnlyDisk = SqliteStore::open(file_, log_);
    EXPECT_FALSE(onAReadOnlyDisk);
    EXPECT_NE(onAReadOnlyDisk.error().find(file_.string()), std::string::npos)
        << onAReadOnlyDisk.error();
    EXPECT_EQ(readBytes(file_), bytes);
    EXPECT_TRUE(errors_.empty()) << "nothing was moved aside";
}

// Sets or clears environment variables for one test and puts them back afterwards.
class EnvironmentGuard {
public:
    // Notes the present value before changing it; a null `value` clears the variable, which is not
    // the same as setting it to an empty one.
    void set(const char* name, const char* value) {
        remember(name);
        if (value == nullptr) {
            ::unsetenv(name);
        } else {
            ::setenv(name, value, 1);
        }
    }
    ~EnvironmentGuard() {
        // Goes backwards so that a name set twice ends with its first value. If HOME was /a and
        // became /b and then /c, the saved values are /a and /b, and restoring /b and then /a is
        // right.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first.c_str());
            }
        }
    }

private:
    // Copies the text at once, because a later setenv may invalidate the pointer that getenv
    // returned. nullopt records that the variable was not set at all.
    void remember(const char* name) {
        const char* current = std::getenv(name);
        saved_.emplace_back(
            name, current != nullptr ? std::optional<std::string>(current) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

struct PathCase {
    const char* name;
    // Null means that the variable is cleared for the case, for `home` too.
    const char* xdgDataHome;
    const char* home;
    const char* expected;
};

// A relative XDG_DATA_HOME gives way to HOME, so the store's place does not depend on the folder
// the game was started from. With neither variable the path is empty, which SqliteStore::open
// refuses.
const PathCase kPathCases[] = {
    {"XdgDataHomeWins", "/data/xdg", "/home/ann", "/data/xdg/starhop/settings.sqlite"},
    {"NoXdgUsesHome", nullptr, "/home/ann", "/home/ann/.local/share/starhop/settings.sqlite"},
    {"EmptyXdgUsesHome", "", "/home/ann", "/home/ann/.local/share/starhop/settings.sqlite"},
    {"RelativeXdgIsIgnored", "data", "/home/ann", "/home/ann/.local/share/starhop/settings.sqlite"},
    {"NeitherGivesNoPath", nullptr, nullptr, ""},
};

class DefaultStorePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(DefaultStorePath, FollowsTheDataDirectoryConvention) {
    // Declared first, so the real variables come back when the test ends, whether or not the check
    // holds.
    EnvironmentGuard environment;
    environment.set("XDG_DATA_HOME", GetParam().xdgDataHome);
    environment.set("HOME", GetParam().home);
    EXPECT_EQ(defaultStorePath(), fs::path(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, DefaultStorePath, ::testing::ValuesIn(kPathCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace platform
