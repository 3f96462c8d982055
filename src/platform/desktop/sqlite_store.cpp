#include "platform/desktop/sqlite_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

#include "platform/desktop/sqlite_library.h"
#include "platform/outside_limits.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Every store has opened it first (SqliteStore::open).
const SqliteLibrary& sqlite() {
    return **sqliteLibrary();
}

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value INTEGER)";
constexpr const char* kUpsert =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kSelectAll = "SELECT key, value FROM settings";
// Rolled back at once; see checkWritable.
constexpr const char* kWriteProbe =
    "INSERT INTO settings (key, value) VALUES ('starhop.write-probe', 0) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
// Long enough for another program reading the file (a backup, a look with sqlite3), short
// enough that a stuck one does not freeze the game for long.
constexpr int kBusyMilliseconds = 1000;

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
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool sameWord(const unsigned char* text, const char* word) {
    return text != nullptr && ::strcasecmp(reinterpret_cast<const char*>(text), word) == 0;
}

// rename(2) would silently replace an earlier broken file of the same name.
bool renameWithoutReplacing(const fs::path& from, const fs::path& to, int* errorNumber) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno == EINVAL || errno == ENOSYS) {
        std::error_code ec;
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

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a directory";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "no regular file";
}

// The descriptor of the held lock on the store's file, made empty when it is missing (SQLite
// takes an empty file for a new database), or -1 with the reason; *held tells that another
// process has it. The lock is on the file, not on its name: a symbolic or a hard link to it
// meets the same lock. flock's locks belong to the open file and never meet the POSIX
// locks that SQLite takes on the same file; the descriptor stays open until the
// connection is closed, because closing one would drop those.
int takeLock(const fs::path& file, bool* held, std::string* why) {
    // Not inherited by programs the game starts (a browser for a link), which would keep
    // the store locked after the game has ended.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        *why = std::string("cannot open it to lock it: ") + std::strerror(errno);
        return -1;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int errorNumber = errno;
        ::close(descriptor);
        *held = errorNumber == EWOULDBLOCK;
        *why = *held ? std::string("another copy of the game is using it (the file is locked)")
                     : std::string("cannot lock it: ") + std::strerror(errorNumber);
        return -1;
    }
    return descriptor;
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// Renames the broken store to "<name>.broken-<time>[-n]" in its own directory. Only the
// main file moves: reading it has already let SQLite roll back or drop any journal beside
// it, and SQLite ignores stale journals next to the fresh, empty file that follows.
bool moveAside(const fs::path& file, fs::path* movedTo, std::string* why) {
    const std::string stamp = utcStamp();
    for (int attempt = 0;; ++attempt) {
        std::string suffix = ".broken-";
        suffix += stamp;
        if (attempt > 0) {
            suffix += '-';
            suffix += std::to_string(attempt);
        }
        fs::path candidate = file;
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
    sqlite().closeV2(db);
}

void SqliteStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite().finalize(statement);
}

SqliteStore::SqliteStore(fs::path file, DevLog& log) : file_(std::move(file)), log_(log) {}

SqliteStore::OwnerLock::OwnerLock(OwnerLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

SqliteStore::OwnerLock& SqliteStore::OwnerLock::operator=(OwnerLock&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

SqliteStore::OwnerLock::~OwnerLock() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

Loaded<std::unique_ptr<SettingsStore>> SqliteStore::open(const fs::path& file, DevLog& log,
                                                         Findings* found) {
    Findings ignored;
    Findings& findings = found != nullptr ? *found : ignored;
    findings = {};
    if (const Loaded<const SqliteLibrary*>& library = sqliteLibrary(); !library)
        return Refused{"settings store: " + library.error()};
    if (file.empty()) {
        return Refused{
            "settings store: no path for the settings file (neither XDG_DATA_HOME nor "
            "HOME is set?)"};
    }
    std::error_code ec;
    const fs::path directory = file.parent_path();
    if (!directory.empty()) {
        fs::create_directories(directory, ec);
        if (ec) {
            return Refused{"settings store: cannot create the directory " + inQuotes(directory) +
                           " for " + inQuotes(file) + ": " + ec.message()};
        }
    }
    // Only a regular file is handed to SQLite: opening a FIFO would wait for a writer for
    // ever, and a directory or a device is nothing to move aside.
    struct stat status {};
    if (::stat(file.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode)) {
            return Refused{"settings store: " + inQuotes(file) + " is " + kindOf(status.st_mode) +
                           ", not a settings file; it is left as it is"};
        }
    } else if (errno != ENOENT) {
        return Refused{"settings store: cannot look at " + inQuotes(file) + ": " +
                       std::strerror(errno)};
    }

    bool held = false;
    std::string why;
    OwnerLock lock(takeLock(file, &held, &why));
    if (!lock.held()) {
        findings.inUse = held;
        return Refused{"settings store: cannot use " + inQuotes(file) + ": " + why +
                       "; the file is left as it is"};
    }

    std::unique_ptr<SqliteStore> store(new SqliteStore(file, log));
    std::string reason;
    Outcome outcome = store->connect(&reason);
    if (outcome == Outcome::BrokenFile) {
        // The connection must be closed before its file is renamed.
        store.reset();
        fs::path movedTo;
        if (!moveAside(file, &movedTo, &why)) {
            return Refused{"settings store: " + inQuotes(file) + " is not a usable store (" +
                           reason + ") and cannot be moved aside: " + why +
                           "; it is left as it is"};
        }
        log.error("settings store: " + inQuotes(file) + " is not a usable store (" + reason +
                  "); moved it to " + inQuotes(movedTo) + " and started empty");
        findings.movedAside = movedTo;
        // The lock held is on the file now moved; the new one at the path is locked afresh.
        lock = OwnerLock(takeLock(file, &held, &why));
        if (!lock.held()) {
            findings.inUse = held;
            return Refused{"settings store: cannot use " + inQuotes(file) + ": " + why +
                           "; the file is left as it is"};
        }
        store.reset(new SqliteStore(file, log));
        outcome = store->connect(&reason);
    }
    if (outcome == Outcome::Newer) {
        findings.newer = true;
        return Refused{"settings store: " + inQuotes(file) + " " + reason +
                       "; the file is left as it is"};
    }
    if (outcome != Outcome::Ready) {
        return Refused{"settings store: cannot use " + inQuotes(file) + ": " + reason +
                       "; the file is left as it is"};
    }
    store->lock_ = std::move(lock);
    return std::unique_ptr<SettingsStore>(std::move(store));
}

SqliteStore::Outcome SqliteStore::connect(std::string* reason) {
    sqlite3* raw = nullptr;
    const int opened =
        sqlite().openV2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    if (opened != SQLITE_OK) {
        *reason = raw != nullptr ? sqlite().errmsg(raw) : sqlite().errstr(opened);
        return fileIsBroken(opened) ? Outcome::BrokenFile : Outcome::Unusable;
    }
    sqlite().extendedResultCodes(db_.get(), 1);
    sqlite().busyTimeout(db_.get(), kBusyMilliseconds);
    if (sqlite().dbReadonly(db_.get(), "main") == 1) {
        *reason = "the file is read-only";
        return Outcome::Unusable;
    }

    // Nothing is written before the file is known to be a store, so a broken one is moved
    // aside with the bytes it had.
    sqlite3_stmt* check = nullptr;
    int rc = sqlite().prepareV2(db_.get(), "PRAGMA quick_check", -1, &check, nullptr);
    Statement checkOwner(check);
    if (rc != SQLITE_OK) {
        return failure(rc, reason);
    }
    rc = sqlite().step(check);
    if (rc != SQLITE_ROW) {
        return failure(rc, reason);
    }
    if (!sameWord(sqlite().columnText(check, 0), "ok")) {
        const auto* found = sqlite().columnText(check, 0);
        *reason = "integrity check failed: ";
        *reason += found != nullptr ? reinterpret_cast<const char*>(found) : "no answer";
        return Outcome::BrokenFile;
    }
    checkOwner.reset();

    // Before anything that may change the file: setting the journal mode rewrites a store
    // that a later version keeps in another mode.
    if (const Outcome version = checkVersion(reason); version != Outcome::Ready) {
        return version;
    }

    // A rollback journal with full syncs: a committed write is on disk when step() returns,
    // and the store stays a single file between runs, which keeps moving it aside simple.
    if (!execute("PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL", reason)) {
        return Outcome::Unusable;
    }
    if (const Outcome schema = checkSchema(reason); schema != Outcome::Ready) {
        return schema;
    }
    if (const Outcome updated = bringUpToDate(reason); updated != Outcome::Ready) {
        return updated;
    }
    if (const Outcome writable = checkWritable(reason); writable != Outcome::Ready) {
        return writable;
    }

    sqlite3_stmt* upsert = nullptr;
    rc = sqlite().prepareV2(db_.get(), kUpsert, -1, &upsert, nullptr);
    upsert_.reset(upsert);
    if (rc != SQLITE_OK) {
        return failure(rc, reason);
    }
    return loadValues(reason);
}

bool SqliteStore::execute(const char* sql, std::string* reason) {
    if (sqlite().exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK) {
        return true;
    }
    *reason = sqlite().errmsg(db_.get());
    return false;
}

// A write that is rolled back at once needs what every later commit needs (the folder for
// the journal, room on the disk, the write lock) and leaves the file byte for byte as it was,
// so a store that could not keep the player's progress is found before the game starts.
SqliteStore::Outcome SqliteStore::checkWritable(std::string* reason) {
    if (!execute("BEGIN IMMEDIATE", reason)) {
        return Outcome::Unusable;
    }
    const bool wrote = execute(kWriteProbe, reason);
    std::string ignored;
    execute("ROLLBACK", &ignored);
    return wrote ? Outcome::Ready : Outcome::Unusable;
}

SqliteStore::Outcome SqliteStore::failure(int code, std::string* reason) const {
    *reason = sqlite().errmsg(db_.get());
    return fileIsBroken(code) ? Outcome::BrokenFile : Outcome::Unusable;
}

// A layout version this build does not know is a later build's: its meaning may have
// changed, so nothing of it is read or written.
SqliteStore::Outcome SqliteStore::checkVersion(std::string* reason) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite().prepareV2(db_.get(), "PRAGMA user_version", -1, &raw, nullptr);
    Statement version(raw);
    if (rc != SQLITE_OK) {
        return failure(rc, reason);
    }
    rc = sqlite().step(raw);
    if (rc != SQLITE_ROW) {
        return failure(rc, reason);
    }
    version_ = sqlite().columnInt(raw, 0);
    if (version_ < 0 || version_ > kSchemaVersion) {
        *reason = "was written by a newer version of the game (its layout is version " +
                  std::to_string(version_) + ", this one knows up to " +
                  std::to_string(kSchemaVersion) + ")";
        return Outcome::Newer;
    }
    return Outcome::Ready;
}

SqliteStore::Outcome SqliteStore::checkSchema(std::string* reason) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite().prepareV2(db_.get(), "PRAGMA table_info(settings)", -1, &raw, nullptr);
    Statement columns(raw);
    if (rc != SQLITE_OK) {
        return failure(rc, reason);
    }
    // Result columns of table_info: cid, name, type, notnull, dflt_value, pk. Columns beside
    // key and value are a later version's; the key must be the whole primary key, which
    // every write's upsert relies on.
    int count = 0;
    bool key = false;
    bool value = false;
    bool otherKey = false;
    while ((rc = sqlite().step(raw)) == SQLITE_ROW) {
        ++count;
        const auto* name = sqlite().columnText(raw, 1);
        const auto* type = sqlite().columnText(raw, 2);
        const int primaryKey = sqlite().columnInt(raw, 5);
        if (sameWord(name, "key")) {
            key = sameWord(type, "TEXT") && primaryKey == 1;
        } else if (sameWord(name, "value")) {
            value = sameWord(type, "INTEGER") && primaryKey == 0;
        } else {
            otherKey = otherKey || primaryKey != 0;
        }
    }
    if (rc != SQLITE_DONE) {
        return failure(rc, reason);
    }
    if (count > 0) {
        if (!key || !value || otherKey) {
            *reason = "its settings table is not (key TEXT PRIMARY KEY, value INTEGER)";
            return Outcome::BrokenFile;
        }
        return Outcome::Ready;
    }

    rc = sqlite().prepareV2(db_.get(), "SELECT count(*) FROM sqlite_master WHERE type = 'table'",
                            -1, &raw, nullptr);
    Statement tables(raw);
    if (rc != SQLITE_OK) {
        return failure(rc, reason);
    }
    rc = sqlite().step(raw);
    if (rc != SQLITE_ROW) {
        return failure(rc, reason);
    }
    // Another program's database: not ours to add a table to.
    if (sqlite().columnInt(raw, 0) > 0) {
        *reason = "it holds other tables but no settings table";
        return Outcome::BrokenFile;
    }
    return Outcome::Ready;
}

// A new file gets the table, an older layout today's version, in one transaction: a store
// cut off halfway by a kill or a full disk is still the store it was.
SqliteStore::Outcome SqliteStore::bringUpToDate(std::string* reason) {
    if (version_ == kSchemaVersion) {
        return Outcome::Ready;
    }
    // Version 0 is today's layout without its version: the table alone is to be made for
    // a new file.
    const std::string steps = std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                              "; PRAGMA user_version = " + std::to_string(kSchemaVersion) +
                              "; COMMIT";
    if (!execute(steps.c_str(), reason)) {
        if (sqlite().getAutocommit(db_.get()) == 0) {
            std::string ignored;
            execute("ROLLBACK", &ignored);
        }
        return Outcome::Unusable;
    }
    version_ = kSchemaVersion;
    return Outcome::Ready;
}

SqliteStore::Outcome SqliteStore::loadValues(std::string* reason) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite().prepareV2(db_.get(), kSelectAll, -1, &raw, nullptr);
    Statement rows(raw);
    if (rc != SQLITE_OK) {
        return failure(rc, reason);
    }
    while ((rc = sqlite().step(raw)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite().columnText(raw, 0));
        const std::string key(keyText != nullptr ? keyText : "",
                              static_cast<std::size_t>(sqlite().columnBytes(raw, 0)));
        const bool isInteger = sqlite().columnType(raw, 1) == SQLITE_INTEGER;
        const sqlite3_int64 value = sqlite().columnInt64(raw, 1);
        if (keyText == nullptr) {
            log_.error("settings store: " + inQuotes(file_) +
                       " holds a row without a key; ignored");
        } else if (!isInteger || value < INT_MIN || value > INT_MAX) {
            log_.error("settings store: " + inQuotes(file_) + ": key " +
                       inQuotes(std::string_view(echoed(key))) +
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

bool SqliteStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

bool SqliteStore::writeAll(const Writes& writes) {
    std::string reason;
    bool written = execute("BEGIN IMMEDIATE", &reason);
    sqlite3_stmt* upsert = upsert_.get();
    for (auto write = writes.begin(); written && write != writes.end(); ++write) {
        const std::string& key = write->first;
        assert(key.size() <= static_cast<std::size_t>(INT_MAX));
        sqlite().bindText(upsert, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite().bindInt(upsert, 2, write->second);
        if (sqlite().step(upsert) != SQLITE_DONE) {
            reason = sqlite().errmsg(db_.get());
            written = false;
        }
        sqlite().reset(upsert);
    }
    written = written && execute("COMMIT", &reason);
    if (!written) {
        // A failed statement or commit may leave the transaction open; nothing of it stays.
        if (sqlite().getAutocommit(db_.get()) == 0) {
            std::string ignored;
            execute("ROLLBACK", &ignored);
        }
        std::string keys;
        for (const auto& [key, value] : writes) {
            keys += keys.empty() ? "" : ", ";
            keys += inQuotes(std::string_view(key));
        }
        log_.error("settings store: cannot store " + keys + " in " + inQuotes(file_) + ": " +
                   reason + "; none of them changed");
        return false;
    }
    for (const auto& [key, value] : writes) {
        values_.insert_or_assign(key, value);
    }
    return true;
}

fs::path defaultStorePath() {
    const fs::path relative = fs::path("starhop") / "settings.sqlite";
    // A relative XDG_DATA_HOME is invalid and is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME");
        xdg != nullptr && *xdg != '\0' && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / relative;
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return fs::path(home) / ".local" / "share" / relative;
    }
    return {};
}

}  // namespace platform
