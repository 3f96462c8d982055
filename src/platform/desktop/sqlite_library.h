#pragma once
// SQLite, loaded when the first settings file is opened rather than when the program starts:
// a run on a memory store (every QA run, every race of the balance lab) never calls it, and
// loading it was a twentieth of a one-frame headless run. One table of the functions the
// store calls, filled once.

#include <sqlite3.h>

#include "platform/loaded.h"

namespace platform {

struct SqliteLibrary {
    decltype(&sqlite3_open_v2) openV2;
    decltype(&sqlite3_close_v2) closeV2;
    decltype(&sqlite3_errmsg) errmsg;
    decltype(&sqlite3_errstr) errstr;
    decltype(&sqlite3_extended_result_codes) extendedResultCodes;
    decltype(&sqlite3_busy_timeout) busyTimeout;
    decltype(&sqlite3_db_readonly) dbReadonly;
    decltype(&sqlite3_get_autocommit) getAutocommit;
    decltype(&sqlite3_exec) exec;
    decltype(&sqlite3_prepare_v2) prepareV2;
    decltype(&sqlite3_step) step;
    decltype(&sqlite3_reset) reset;
    decltype(&sqlite3_finalize) finalize;
    decltype(&sqlite3_bind_text) bindText;
    decltype(&sqlite3_bind_int) bindInt;
    decltype(&sqlite3_column_type) columnType;
    decltype(&sqlite3_column_int) columnInt;
    decltype(&sqlite3_column_int64) columnInt64;
    decltype(&sqlite3_column_text) columnText;
    decltype(&sqlite3_column_bytes) columnBytes;
};

// Loaded once, on the first call from any thread; refused with the loader's message when
// libsqlite3 or one of its functions is missing.
const Loaded<const SqliteLibrary*>& sqliteLibrary();

}  // namespace platform
