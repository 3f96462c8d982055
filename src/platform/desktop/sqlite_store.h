#pragma once
// The settings store on an SQLite file: the one the game uses between runs.
// One process owns the file while the store is open; reads come from memory, and each
// batch of writes is one SQLite transaction, on disk when the commit returns.
//
// The file carries the version of its layout (SQLite's user_version): 0 for the stores of
// the first builds, kSchemaVersion today. A store of an older version is brought up to date
// in one transaction when it opens; one of a newer version is not this build's to read or
// change. The layout: a table `settings (key TEXT PRIMARY KEY, value INTEGER)`, where other
// columns that a later version may add are left alone.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dev_log.h"
#include "platform/loaded.h"
#include "platform/store/settings_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteStore final : public SettingsStore {
public:
    static constexpr int kSchemaVersion = 1;

    // What an open found, beside the store or the refusal: what the player is to be told.
    struct Findings {
        bool inUse = false;                // refused: another copy of the game holds the file
        bool newer = false;                // refused: a newer version of the game wrote the file
        std::filesystem::path movedAside;  // opened afresh: where the broken file went
    };

    // Opens the store at `file`, creating it and its directory when missing, and keeps it
    // for this process until the store is closed: the lock is on the file itself, so every
    // path to it (a symbolic or a hard link) meets the same lock, which the system releases
    // also when the process is killed. A file that is not a store of ours (garbage,
    // truncated, another program's database) is logged, renamed aside (never deleted) and
    // replaced by an empty store. Any other trouble (no permission, a read-only file or
    // folder, something else than a file at the path, a lock held by another program, a full
    // disk, a newer version's store) leaves the file as it is: the store is refused with a
    // message that names the path. `log` must outlive the store: later write failures are
    // reported there.
    static Loaded<std::unique_ptr<SettingsStore>> open(const std::filesystem::path& file,
                                                       DevLog& log, Findings* found = nullptr);

    int getInt(std::string_view key, int defaultValue) const override;
    bool hasKey(std::string_view key) const override;

protected:
    bool writeAll(const Writes& writes) override;

private:
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, CloseDatabase>;
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    // This process's hold on the store: an exclusive lock on a descriptor of its file.
    class OwnerLock {
    public:
        OwnerLock() = default;
        explicit OwnerLock(int descriptor) : descriptor_(descriptor) {}
        OwnerLock(OwnerLock&& other) noexcept;
        OwnerLock& operator=(OwnerLock&& other) noexcept;
        ~OwnerLock();
        bool held() const { return descriptor_ >= 0; }

    private:
        int descriptor_ = -1;
    };

    enum class Outcome { Ready, BrokenFile, Newer, Unusable };

    SqliteStore(std::filesystem::path file, DevLog& log);
    Outcome connect(std::string* reason);
    Outcome failure(int code, std::string* reason) const;
    Outcome checkVersion(std::string* reason);
    Outcome checkSchema(std::string* reason);
    Outcome bringUpToDate(std::string* reason);
    Outcome checkWritable(std::string* reason);
    Outcome loadValues(std::string* reason);
    bool execute(const char* sql, std::string* reason);

    std::filesystem::path file_;
    DevLog& log_;
    OwnerLock lock_;
    // Declared before the statement so that the statement is finalised first.
    Database db_;
    Statement upsert_;
    int version_ = 0;  // of the file's layout, once checked
    std::map<std::string, int, std::less<>> values_;
};

// Where the game keeps its settings: $XDG_DATA_HOME/starhop/settings.sqlite, else
// $HOME/.local/share/starhop/settings.sqlite. Empty when neither is set; open() refuses that.
std::filesystem::path defaultStorePath();

}  // namespace platform
