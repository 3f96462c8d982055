#pragma once
// Crash reports written from inside the handler of a fatal signal (SIGSEGV, SIGABRT,
// SIGFPE, SIGILL, SIGBUS). A dying process may have a broken heap, so the handler only
// opens, writes and closes a file whose name and buffers were prepared when the handlers
// were installed; then the signal takes its default action, and the process ends as it
// would have without us. Signal handlers belong to the whole process: there is one
// installation at a time.

#include <filesystem>
#include <string>

namespace platform {

// The name of a report for a crash of this process, stamped now:
// "crash-YYYYMMDDTHHMMSSZ-PID.txt".
std::string crashReportName();

// From now on a fatal signal writes its report (the signal, the time and a backtrace) to
// this file. Replaces an earlier installation. False, and nothing installed, when the path
// is too long to be prepared.
bool installFatalSignalReport(const std::filesystem::path& reportFile);
// Puts back the actions that were in place before the installation.
void removeFatalSignalReport();

}  // namespace platform
