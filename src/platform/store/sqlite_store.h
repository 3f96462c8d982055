#pragma once
// The settings store on an SQLite file: the one the game uses between runs.
// One process owns the file while the store is open; reads come from memory.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dev_log.h"
#include "platform/store/settings_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteStore final : public SettingsStore {
  public:
    // Opens the store at `file`, creating it and its directory when missing. A file that
    // is not a usable store is logged, renamed aside (never deleted) and replaced by an
    // empty store, so the game goes on with defaults. Returns nullptr, with a message that
    // names the path in *error, only when nothing usable can be made at that path.
    // `log` must outlive the store: later write failures are reported there.
    static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file, DevLog& log,
                                               std::string* error);

    int getInt(std::string_view key, int defaultValue) const override;
    bool hasKey(std::string_view key) const override;

  protected:
    void write(std::string_view key, int value) override;

  private:
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, CloseDatabase>;
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    enum class Outcome { Ready, BrokenFile, Unusable };

    SqliteStore(std::filesystem::path file, DevLog& log);
    Outcome connect(std::string* reason);
    Outcome failure(int code, std::string* reason) const;
    Outcome checkSchema(std::string* reason);
    Outcome loadValues(std::string* reason);

    std::filesystem::path file_;
    DevLog& log_;
    // Declared before the statement so that the statement is finalised first.
    Database db_;
    Statement upsert_;
    std::map<std::string, int, std::less<>> values_;
};

// Where the game keeps its settings: $XDG_DATA_HOME/starhop/settings.sqlite, else
// $HOME/.local/share/starhop/settings.sqlite. Empty when neither is set; open() refuses that.
std::filesystem::path defaultStorePath();

}  // namespace platform
