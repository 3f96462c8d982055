/*
 * Runs DesktopCrashReporter on a temporary directory and captures what it logs. The reporter acts
 * at three moments: its constructor prunes earlier reports and logs one line about those left,
 * checkDependencies probes the directory from a worker thread, and after startReporting a fatal
 * signal leaves a report file. The crash tests fork, so that the child can die of the signal while
 * the parent waits for it, reads the report, and in one test builds a second reporter to see the
 * file named. The log listener has to be attached before a reporter is built, since the line comes
 * from the constructor.
 */
#include "platform/desktop/desktop_crash_reporter.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <future>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/dev_log.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

// What the callback received, with the thread it ran on, so that a test can compare that thread
// with its own.
struct CheckResult {
    DependencyStatus status;
    std::thread::id thread;
};

// Turns the callback into a blocking call. The callback refers to the promise on this stack frame,
// so the function must not return while the callback can still run.
CheckResult checkAndWait(DesktopCrashReporter& reporter) {
    std::promise<CheckResult> done;
    std::future<CheckResult> result = done.get_future();
    reporter.checkDependencies([&done](DependencyStatus status) {
        done.set_value({std::move(status), std::this_thread::get_id()});
    });
    // Only a safety net: a hung worker fails the test instead of stopping the suite.
    if (result.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        ADD_FAILURE() << "the dependency check never ended";
        std::abort();
    }
    return result.get();
}

class DesktopCrashReporterTest : public ::testing::Test {
protected:
    // The listener keeps lines of whatever level, so the size checks on `lines` count everything
    // the log passes on.
    void SetUp() override {
        log.setEchoToStderr(false);
        log.setListener([this](LogLevel, std::string_view text) { lines.emplace_back(text); });
    }

    testing_support::TempDir temp{"starhop-crashes"};
    DevLog log;
    std::vector<std::string> lines;
};

TEST_F(DesktopCrashReporterTest, CheckCreatesAWritableDirectoryAndPassesOnTheWorker) {
    // Neither of the two folders exists yet, so the check has to create the parent too.
    const auto directory = temp.path() / "starhop" / "crashes";
    DesktopCrashReporter reporter(directory, log);
    const CheckResult result = checkAndWait(reporter);

    EXPECT_TRUE(result.status.available()) << result.status.text();
    EXPECT_NE(result.thread, std::this_thread::get_id());
    EXPECT_TRUE(std::filesystem::is_directory(directory));
    EXPECT_TRUE(std::filesystem::is_empty(directory)) << "the write probe is cleaned up";
    EXPECT_FALSE(reporter.reporting()) << "checking alone starts nothing";
}

// `reports` files are laid down before the start and `kept` of them must be left after it; `says`
// is a piece of the expected log line.
struct EarlierReports {
    const char* name;
    int reports;
    std::size_t kept;
    const char* says;
};

class DesktopCrashReporterPruning : public DesktopCrashReporterTest,
                                    public ::testing::WithParamInterface<EarlierReports> {};

// Each run that crashes leaves a report; a start keeps the newest and says how many.
TEST_P(DesktopCrashReporterPruning, KeepsTheNewestReportsAndCountsThemInOneLine) {
    const EarlierReports& c = GetParam();
    const auto directory = temp.path() / "crashes";
    std::filesystem::create_directories(directory);
    std::vector<std::string> names;
    // Days wrap after 28, so creation order is not name order: i = 0 and i = 28 both fall on day
    // 01, numbered 100 and 128. Of 45 files, days 18 to 28 hold one each and days 01 to 17 two, so
    // the newest 20 reach back to day 13, where number 140 stays and 112 goes.
    for (int i = 0; i < c.reports; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "crash-202612%02dT120000Z-%d.txt", 1 + i % 28, 100 + i);
        names.emplace_back(name);
        testing_support::writeBytes(directory / name, "signal: SIGSEGV (11)\n");
    }
    // A file that is not named like a report must neither be removed nor counted.
    testing_support::writeBytes(directory / "notes.txt", "not a report");
    std::sort(names.begin(), names.end());

    // Building the reporter is enough to prune; neither the check nor startReporting is called
    // here.
    DesktopCrashReporter reporter(directory, log);

    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    // The names are sorted, so the newest `kept` are the last ones. The note is added afterwards
    // and the list sorted again, because directory order is unspecified.
    std::vector<std::string> wanted(names.end() - static_cast<std::ptrdiff_t>(c.kept), names.end());
    wanted.push_back("notes.txt");
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(left, wanted);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("the newest '" + (directory / names.back()).string() + "'"),
              std::string::npos)
        << lines[0];
}

// The count in the line is of the reports left, not of those found: 21 files still give "20
// reports", and 45 files give 45 - 20 = 25 removed.
INSTANTIATE_TEST_SUITE_P(
    Counts, DesktopCrashReporterPruning,
    ::testing::Values(EarlierReports{"One", 1, 1, "1 report from earlier runs in"},
                      EarlierReports{"AsManyAsKept", 20, 20, "20 reports from earlier runs in"},
                      EarlierReports{"OneTooMany", 21, 20, "20 reports from earlier runs in"},
                      EarlierReports{"Many", 45, 20, "; 25 older removed"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(DesktopCrashReporterTest, NoReportsNoLine) {
    // The directory does not exist here, which must be as quiet as an empty one.
    DesktopCrashReporter reporter(temp.path() / "crashes", log);
    EXPECT_TRUE(lines.empty());
}

// No folder can be created beneath a regular file, whoever runs the test, so this case needs no
// change of permissions.
TEST_F(DesktopCrashReporterTest, CheckFailsForADirectoryUnderARegularFile) {
    testing_support::writeBytes(temp.path() / "file", "in the way");
    const auto directory = temp.path() / "file" / "crashes";
    DesktopCrashReporter reporter(directory, log);
    const CheckResult result = checkAndWait(reporter);

    EXPECT_FALSE(result.status.available());
    EXPECT_EQ(result.status.code, DependencyStatus::Code::DirectoryUnusable);
    EXPECT_NE(result.status.text().find(directory.string()), std::string::npos)
        << result.status.text();
}

// timegm reads the fields as UTC; mktime would shift them by the local time zone and break the
// comparison with the clock. The struct starts zeroed because strptime sets just the fields its
// format names.
std::time_t parseUtc(const std::string& iso) {
    std::tm utc{};
    EXPECT_NE(strptime(iso.c_str(), "%Y-%m-%dT%H:%M:%SZ", &utc), nullptr) << iso;
    return timegm(&utc);
}

// In a forked child: reports crashes into `directory`, then dies of `fatal`. A hung handler
// ends the child rather than the suite, and no core file is left.
[[noreturn]] void crashReporting(const std::filesystem::path& directory, int fatal) {
    // SIGALRM ends the child by default, so the parent's waitpid returns and the test then sees
    // the wrong signal.
    alarm(30);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    DevLog childLog;
    childLog.setEchoToStderr(false);
    DesktopCrashReporter reporter(directory, childLog);
    reporter.startReporting();
    // The codes 2 and 3 tell a reporter that did not start from a signal that did not kill. _exit
    // is used because exit would run handlers and flush buffers the child inherited from the test
    // program.
    if (!reporter.reporting())
        _exit(2);
    // SIGABRT takes the real abort path, which ends the process even if a handler returns.
    if (fatal == SIGABRT)
        std::abort();
    raise(fatal);
    _exit(3);
}

class DesktopCrashReporterDeath : public DesktopCrashReporterTest,
                                  public ::testing::WithParamInterface<int> {};

TEST_P(DesktopCrashReporterDeath, AFatalSignalLeavesAReportThatTheNextRunNames) {
    const int fatal = GetParam();
    const auto directory = temp.path() / "crashes";
    // The report's clock is the precise one; time() reads a coarser one that may still stand in
    // the second before, so the bounds are read from the precise clock too.
    const auto now = [] {
        return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    };
    // Read before the fork, so that the report's time cannot precede it; `after` is read once the
    // child is gone.
    const std::time_t before = now();

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        crashReporting(directory, fatal);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const std::time_t after = now();
    // An ordinary exit means the child gave up with a code of its own, which the message then
    // shows.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), fatal) << "the signal kept its default action";

    std::vector<std::filesystem::path> reports;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        reports.push_back(entry.path());
    ASSERT_EQ(reports.size(), 1u);
    // The process number in the name must be the child's, which shows that the file comes from
    // this crash.
    const std::string name = reports[0].filename().string();
    EXPECT_TRUE(std::regex_match(
        name, std::regex("crash-\\d{8}T\\d{6}Z-" + std::to_string(child) + "\\.txt")))
        << name;

    const std::string report = testing_support::readBytes(reports[0]);
    const std::string signalName = fatal == SIGABRT ? "SIGABRT" : "SIGSEGV";
    EXPECT_NE(report.find("signal: " + signalName + " (" + std::to_string(fatal) + ")"),
              std::string::npos)
        << report;
    std::smatch time;
    ASSERT_TRUE(std::regex_search(report, time, std::regex(R"(time: (\S+)\n)"))) << report;
    const std::time_t reported = parseUtc(time[1]);
    EXPECT_GE(reported, before);
    EXPECT_LE(reported, after);
    const std::size_t backtrace = report.find("backtrace:\n");
    ASSERT_NE(backtrace, std::string::npos) << report;
    // The heading "backtrace:\n" is 11 characters long, so a larger size means that something
    // follows it.
    EXPECT_GT(report.size(), backtrace + 11) << "the backtrace has frames";

    lines.clear();
    DesktopCrashReporter nextRun(directory, log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(reports[0].string()), std::string::npos) << lines[0];
}

// Twenty reports from earlier runs, then a crash of this one: never a twenty-first on disk.
TEST_F(DesktopCrashReporterTest, ACrashAfterAsManyReportsAsAreKeptLeavesNoMoreOnDisk) {
    const auto directory = temp.path() / "crashes";
    std::filesystem::create_directories(directory);
    // With twenty kept, the files run from day 01 with number 100 to day 20 with number 119. One
    // more report pushes out day 01, which leaves day 02 with number 101 in front.
    for (std::size_t i = 0; i < DesktopCrashReporter::kKeptReports; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "crash-202612%02zuT120000Z-%zu.txt", 1 + i, 100 + i);
        testing_support::writeBytes(directory / name, "signal: SIGSEGV (11)\n");
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        crashReporting(directory, SIGSEGV);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names.size(), DesktopCrashReporter::kKeptReports);
    EXPECT_EQ(names.front(), "crash-20261202T120000Z-101.txt") << "the oldest went first";
    EXPECT_NE(names.back().find("-" + std::to_string(child) + ".txt"), std::string::npos)
        << "this run's report is kept";
}

INSTANTIATE_TEST_SUITE_P(FatalSignals, DesktopCrashReporterDeath,
                         ::testing::Values(SIGSEGV, SIGABRT), [](const auto& testInfo) {
                             return testInfo.param == SIGABRT ? "SIGABRT" : "SIGSEGV";
                         });

}  // namespace
}  // namespace platform
