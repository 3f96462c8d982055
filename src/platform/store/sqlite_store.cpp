/*
 * Keeps integer settings in one SQLite table and serves reads from a map filled at open. open()
 * makes the directory, then connect() checks the file's integrity, sets the journal mode, checks
 * or creates the table, prepares the upsert and loads the rows, in that order. Each step answers
 * with an Outcome: BrokenFile makes open() rename the file and connect once more, while Unusable
 * ends in a null store and a message. write() runs the prepared upsert and then updates the map.
 */
#include "platform/store/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>

#include <strings.h>
#include <cassert>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCreateTable = "CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER)";
// excluded is the row the insert tried to add, so an existing key keeps its row and only its value
// changes.
constexpr const char* kUpsert =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kSelectAll = "SELECT key, value FROM settings";

// Appended piece by piece: GCC 12 warns falsely about "'" + std::string.
std::string inQuotes(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '\'';
    quoted += text;
    quoted += '\'';
    return quoted;
}

std::string inQuotes(const fs::path& path) {
    return inQuotes(std::string_view(path.string()));
}

// Only these codes say that the bytes on disk are not a store; anything else (a lock held
// by another process, an I/O error) is no reason to move the player's file away.
bool fileIsBroken(int code) {
    // The low byte of an extended code is its primary code: SQLITE_CORRUPT_INDEX, 779, gives 779 &
    // 0xff = 11, which is SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A null column text matches no word. Case is ignored because SQLite reports names and types as
// they were typed in the CREATE statement.
bool sameWord(const unsigned char* text, const char* word) {
    return text != nullptr && ::strcasecmp(reinterpret_cast<const char*>(text), word) == 0;
}

// rename(2) would silently replace an earlier broken file of the same name.
bool renameWithoutReplacing(const fs::path& from, const fs::path& to, int* errorNumber) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // Here the file system or the kernel lacks the no-replace rename, so the target is looked up
    // first and a plain rename follows. Other errors, EEXIST among them, go straight to the
    // caller.
    if (errno == EINVAL || errno == ENOSYS) {
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link also counts as a taken name.
        if (fs::exists(fs::symlink_status(to, ec))) {
            *errorNumber = EEXIST;
            return false;
        }
        if (std::rename(from.c_str(), to.c_str()) == 0) {
            return true;
        }
    }
    *errorNumber = errno;
    return false;
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    char text[32];
    // The form is YYYYMMDDThhmmssZ: 16 characters, which fit the buffer, with no colon or slash to
    // trouble a file name.
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// Renames the broken store to "<name>.broken-<time>[-n]" in its own directory. Only the
// main file moves: reading it has already let SQLite roll back or drop any journal beside
// it, and SQLite ignores stale journals next to the fresh, empty file that follows.
bool moveAside(const fs::path& file, fs::path* movedTo, std::string* why) {
    const std::string stamp = utcStamp();
    // Only a taken name leads to another try. The suffix runs from the bare stamp through -1 up to
    // -999, so at most 1000 names are tried.
    for (int attempt = 0;; ++attempt) {
        std::string suffix = ".broken-";
        suffix += stamp;
        if (attempt > 0) {
            suffix += '-';
            suffix += std::to_string(attempt);
        }
        fs::path candidate = file;
        // Appends to the file name itself, where /= would start a new path component:
        // settings.sqlite becomes settings.sqlite.broken-...
        candidate += suffix;
        int errorNumber = 0;
        if (renameWithoutReplacing(file, candidate, &errorNumber)) {
            *movedTo = candidate;
            return true;
        }
        if (errorNumber != EEXIST || attempt == 999) {
            *why = std::strerror(errorNumber);
            return false;
        }
    }
}

}  // namespace

void SqliteStore::CloseDatabase::operator()(sqlite3* db) const {
    // Unlike sqlite3_close, the v2 call does not refuse while statements are open; the connection
    // then lingers until the last one is finalised.
    sqlite3_close_v2(db);
}

void SqliteStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteStore::SqliteStore(fs::path file, DevLog& log) : file_(std::move(file)), log_(log) {}

std::unique_ptr<SettingsStore> SqliteStore::open(const fs::path& file, DevLog& log,
                                                 std::string* error) {
    auto fail = [error](std::string message) -> std::unique_ptr<SettingsStore> {
        if (error != nullptr) {
            *error = std::move(message);
        }
        return nullptr;
    };
    if (file.empty()) {
        return fail(
            "settings store: no path for the settings file (neither XDG_DATA_HOME nor "
            "HOME is set?)");
    }
    std::error_code ec;
    const fs::path directory = file.parent_path();
    // A bare file name has no parent to create. A directory that is already there is no error.
    if (!directory.empty()) {
        fs::create_directories(directory, ec);
        if (ec) {
            return fail("settings store: cannot create the directory " + inQuotes(directory) +
                        " for " + inQuotes(file) + ": " + ec.message());
        }
    }
    // A missing file or a failed lookup reads as false here and is left to connect().
    if (fs::is_directory(file, ec)) {
        return fail("settings store: " + inQuotes(file) + " is a directory, not a settings file");
    }

    std::unique_ptr<SqliteStore> store(new SqliteStore(file, log));
    std::string reason;
    Outcome outcome = store->connect(&reason);
    if (outcome == Outcome::BrokenFile) {
        // The connection must be closed before its file is renamed.
        store.reset();
        fs::path movedTo;
        std::string why;
        if (!moveAside(file, &movedTo, &why)) {
            return fail("settings store: " + inQuotes(file) + " is not a usable store (" + reason +
                        ") and cannot be moved aside: " + why);
        }
        log.error("settings store: " + inQuotes(file) + " is not a usable store (" + reason +
                  "); moved it to " + inQuotes(movedTo) + " and started empty");
        // There is one retry only: if the fresh file fails too, with either outcome, the check
        // below turns it into the error message.
        store.reset(new SqliteStore(file, log));
        outcome = store->connect(&reason);
    }
    if (outcome != Outcome::Ready) {
        return fail("settings store: cannot open " + inQuotes(file) + ": " + reason);
    }
    return store;
}

SqliteStore::Outcome SqliteStore::connect(std::string* reason) {
    // Asked before the open, which may itself create the file.
    const bool existed = fs::exists(file_);
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Owned at once, since SQLite can hand back a connection even when the open fails, and that
    // one must be closed too.
    db_.reset(raw);
    if (opened != SQLITE_OK) {
        *reason = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(opened);
        return existed ? Outcome::BrokenFile : Outcome::Unusable;
    }
    sqlite3_extended_result_codes(db_.get(), 1);
    // SQLite may open a file read-only when it cannot get write access, and still report success.
    // Unusable leaves such a file where it is.
    if (sqlite3_db_readonly(db_.get(), "main") == 1) {
        *reason = "the file is read-only";
        return Outcome::Unusable;
    }

    // Nothing is written before the file is known to be a store, so a broken one is moved
    // aside with the bytes it had.
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db_.get(), "PRAGMA quick_check", -1, &check, nullptr);
    Statement checkOwner(check);
    if (rc != SQLITE_OK) {
        return failure(rc, reason);
    }
    rc = sqlite3_step(check);
    if (rc != SQLITE_ROW) {
        return failure(rc, reason);
    }
    // quick_check answers with the single row "ok" when it finds nothing; otherwise its rows
    // describe the damage, and the first becomes the reason.
    if (!sameWord(sqlite3_column_text(check, 0), "ok")) {
        const auto* found = sqlite3_column_text(check, 0);
        *reason = "integrity check failed: ";
        *reason += found != nullptr ? reinterpret_cast<const char*>(found) : "no answer";
        return Outcome::BrokenFile;
    }
    // Ends the check's read before the journal settings change; a statement left standing on a row
    // would keep its read transaction open.
    checkOwner.reset();

    // A rollback journal with full syncs: a committed write is on disk when step() returns,
    // and the store stays a single file between runs, which keeps moving it aside simple.
    rc = sqlite3_exec(db_.get(), "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL", nullptr,
                      nullptr, nullptr);
    if (rc != SQLITE_OK) {
        return failure(rc, reason);
    }

    // Must come before the upsert: preparing that needs the table to exist and its key column to
    // be unique.
    if (const Outcome schema = checkSchema(reason); schema != Outcome::Ready) {
        return schema;
    }

    sqlite3_stmt* upsert = nullptr;
    rc = sqlite3_prepare_v2(db_.get(), kUpsert, -1, &upsert, nullptr);
    upsert_.reset(upsert);
    if (rc != SQLITE_OK) {
        return failure(rc, reason);
    }
    return loadValues(reason);
}

// The message is the connection's latest error, so call this before another SQLite call replaces
// it. SQLITE_BUSY, for example, gives Unusable, and the file is not moved.
SqliteStore::Outcome SqliteStore::failure(int code, std::string* reason) const {
    *reason = sqlite3_errmsg(db_.get());
    return fileIsBroken(code) ? Outcome::BrokenFile : Outcome::Unusable;
}

// Accepts the two-column table, creates it in a database that has no tables, and refuses other
// shapes. For a missing table table_info gives no rows instead of an error, so a count of 0 leads
// to the creation path.
SqliteStore::Outcome SqliteStore::checkSchema(std::string* reason) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_.get(), "PRAGMA table_info(settings)", -1, &raw, nullptr);
    Statement columns(raw);
    if (rc != SQLITE_OK) {
        return failure(rc, reason);
    }
    // Result columns of table_info: cid, name, type, notnull, dflt_value, pk.
    int count = 0;
    bool shaped = true;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* name = sqlite3_column_text(raw, 1);
        const auto* type = sqlite3_column_text(raw, 2);
        // pk is the column's place in the primary key, counted from 1, or 0 outside it. A key made
        // of both columns would give value a 2 and be refused.
        const int primaryKey = sqlite3_column_int(raw, 5);
        const bool expected =
            count == 0 ? sameWord(name, "key") && sameWord(type, "TEXT") && primaryKey == 1
                       : sameWord(name, "value") && sameWord(type, "INTEGER") && primaryKey == 0;
        // One mismatch sticks for the rest of the loop. A third column fails at count 2 even when
        // it looks like a proper value column.
        shaped = shaped && count < 2 && expected;
        ++count;
    }
    if (rc != SQLITE_DONE) {
        return failure(rc, reason);
    }
    if (count > 0) {
        if (!shaped || count != 2) {
            *reason = "its settings table is not (key TEXT PRIMARY KEY, value INTEGER)";
            return Outcome::BrokenFile;
        }
        return Outcome::Ready;
    }

    rc = sqlite3_prepare_v2(db_.get(), "SELECT count(*) FROM sqlite_master WHERE type = 'table'",
                            -1, &raw, nullptr);
    // raw now points to a second statement, while columns still owns the first.
    Statement tables(raw);
    if (rc != SQLITE_OK) {
        return failure(rc, reason);
    }
    rc = sqlite3_step(raw);
    if (rc != SQLITE_ROW) {
        return failure(rc, reason);
    }
    // Another program's database: not ours to add a table to.
    if (sqlite3_column_int(raw, 0) > 0) {
        *reason = "it holds other tables but no settings table";
        return Outcome::BrokenFile;
    }
    // Finalised so that its read is over before the schema changes.
    tables.reset();
    rc = sqlite3_exec(db_.get(), kCreateTable, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? Outcome::Ready : failure(rc, reason);
}

// Fills the map that getInt() and hasKey() read. An unfit row is logged and skipped without
// condemning the file; only a failing SQLite call does that or ends the load.
SqliteStore::Outcome SqliteStore::loadValues(std::string* reason) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_.get(), kSelectAll, -1, &raw, nullptr);
    Statement rows(raw);
    if (rc != SQLITE_OK) {
        return failure(rc, reason);
    }
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        // The byte length keeps a key with an embedded zero whole. It is asked after the text, so
        // it measures the UTF-8 form. A NULL key, which SQLite permits in a TEXT primary key,
        // becomes an empty string here and is sorted out below.
        const std::string key(keyText != nullptr ? keyText : "",
                              static_cast<std::size_t>(sqlite3_column_bytes(raw, 0)));
        // A column declared INTEGER can still hold text or a fraction in SQLite, so each row's own
        // type is asked, and before the value is read, since a conversion may change the answer.
        const bool isInteger = sqlite3_column_type(raw, 1) == SQLITE_INTEGER;
        // Read as 64 bits so that 2147483648 is seen to be out of range; a 32-bit read would turn
        // it into -2147483648.
        const sqlite3_int64 value = sqlite3_column_int64(raw, 1);
        if (keyText == nullptr) {
            log_.error("settings store: " + inQuotes(file_) +
                       " holds a row without a key; ignored");
        } else if (!isInteger || value < INT_MIN || value > INT_MAX) {
            log_.error("settings store: " + inQuotes(file_) + ": key " +
                       inQuotes(std::string_view(key)) +
                       " holds no 32-bit integer; it reads as its default");
        } else {
            values_.insert_or_assign(key, static_cast<int>(value));
        }
    }
    return rc == SQLITE_DONE ? Outcome::Ready : failure(rc, reason);
}

int SqliteStore::getInt(std::string_view key, int defaultValue) const {
    const auto found = values_.find(key);
    return found == values_.end() ? defaultValue : found->second;
}

// False for a key whose row loadValues() skipped, although that row is still in the file.
bool SqliteStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void SqliteStore::write(std::string_view key, int value) {
    // The length is passed to SQLite as an int, so a longer key would not survive the cast below.
    assert(key.size() <= static_cast<std::size_t>(INT_MAX));
    sqlite3_stmt* upsert = upsert_.get();
    // An empty view may carry a null pointer, which SQLite would bind as NULL, not as "".
    const char* keyData = key.data() != nullptr ? key.data() : "";
    // A view need not end in a zero, hence the explicit length. SQLITE_TRANSIENT makes SQLite copy
    // the bytes, so the statement keeps no pointer into the caller's text.
    sqlite3_bind_text(upsert, 1, keyData, static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert, 2, value);
    if (sqlite3_step(upsert) != SQLITE_DONE) {
        log_.error("settings store: cannot write key " + inQuotes(key) + " to " + inQuotes(file_) +
                   ": " + sqlite3_errmsg(db_.get()) + "; the value holds until the game quits");
    }
    // Needed after success and failure alike: the statement cannot take new bindings until it is
    // reset. The error message above is read first.
    sqlite3_reset(upsert);
    // The game goes on with what it asked for, whether or not the disk took it.
    const auto found = values_.find(key);
    if (found == values_.end()) {
        values_.emplace(std::string(key), value);
    } else {
        found->second = value;
    }
}

fs::path defaultStorePath() {
    const fs::path relative = fs::path("starhop") / "settings.sqlite";
    // A relative XDG_DATA_HOME is invalid and is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME");
        xdg != nullptr && *xdg != '\0' && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / relative;
    }
    // Tried when XDG_DATA_HOME is unset, empty or relative: with XDG_DATA_HOME=data and HOME=/h
    // the result is /h/.local/share/starhop/settings.sqlite.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return fs::path(home) / ".local" / "share" / relative;
    }
    return {};
}

}  // namespace platform
