/*
 * Resolves SQLite's functions by name at run time into one table, so callers reach the library
 * through pointers. The accessor at the end triggers the load and keeps its outcome, which is
 * either the full table or the reason for refusal.
 */
#include "platform/desktop/sqlite_library.h"

#include <string>

#include "platform/desktop/shared_library.h"

namespace platform {
namespace {

// The library's run-time name, the same since SQLite 3.0.
constexpr const char* kLibrary = "libsqlite3.so.0";

Loaded<const SqliteLibrary*> load() {
    const Loaded<void*> opened = openSharedLibrary(kLibrary, "libsqlite3");
    if (!opened)
        return Refused{opened.error()};
    void* library = *opened;
    // Static because the caller gets a pointer to it that must stay valid after this function
    // returns.
    static SqliteLibrary sqlite;
    // The chain stops at the first function not found, so no later look-up can replace the message
    // that dlerror holds for it.
    const bool found =
        findFunction(library, "sqlite3_open_v2", sqlite.openV2) &&
        findFunction(library, "sqlite3_close_v2", sqlite.closeV2) &&
        findFunction(library, "sqlite3_errmsg", sqlite.errmsg) &&
        findFunction(library, "sqlite3_errstr", sqlite.errstr) &&
        findFunction(library, "sqlite3_extended_result_codes", sqlite.extendedResultCodes) &&
        findFunction(library, "sqlite3_busy_timeout", sqlite.busyTimeout) &&
        findFunction(library, "sqlite3_db_readonly", sqlite.dbReadonly) &&
        findFunction(library, "sqlite3_get_autocommit", sqlite.getAutocommit) &&
        findFunction(library, "sqlite3_exec", sqlite.exec) &&
        findFunction(library, "sqlite3_prepare_v2", sqlite.prepareV2) &&
        findFunction(library, "sqlite3_step", sqlite.step) &&
        findFunction(library, "sqlite3_reset", sqlite.reset) &&
        findFunction(library, "sqlite3_finalize", sqlite.finalize) &&
        findFunction(library, "sqlite3_bind_text", sqlite.bindText) &&
        findFunction(library, "sqlite3_bind_int", sqlite.bindInt) &&
        findFunction(library, "sqlite3_column_type", sqlite.columnType) &&
        findFunction(library, "sqlite3_column_int", sqlite.columnInt) &&
        findFunction(library, "sqlite3_column_int64", sqlite.columnInt64) &&
        findFunction(library, "sqlite3_column_text", sqlite.columnText) &&
        findFunction(library, "sqlite3_column_bytes", sqlite.columnBytes);
    // A partly filled table is never handed out, so callers need not test single pointers for
    // null.
    if (!found)
        return Refused{std::string(kLibrary) + " lacks a function the game calls: " + dlerror()};
    return &sqlite;
}

}  // namespace

const Loaded<const SqliteLibrary*>& sqliteLibrary() {
    // A refusal is kept like a success: later calls return the same error and do not try to load
    // again.
    static const Loaded<const SqliteLibrary*> loaded = load();
    return loaded;
}

}  // namespace platform
