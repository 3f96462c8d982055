/*
 * Checks when CrashlyticsInit asks the crash reporter to examine its dependencies and what follows
 * from the answer. The component goes onto an object or comes with the race scene, frames are run,
 * and the test then waits for the check, because it ends on another thread and its results may be
 * read only after that. Most cases script the answer; one uses the desktop reporter on a real path
 * and one has no reporter.
 */
#include "services/crashlytics_init.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/desktop/desktop_crash_reporter.h"
#include "race/race_assets.h"
#include "services/services_run.h"
#include "support/temp_dir.h"

namespace starhop {
namespace {

using platform::DependencyStatus;
using testing::ServicesRun;

void placeCrashlyticsInit(ServicesRun& run) {
    run->createObject("Crashlytics").addComponent<CrashlyticsInit>();
}

TEST(CrashlyticsInit, ChecksBeforeItsFirstFrameAndOnlyOnce) {
    ServicesRun run({}, false);
    placeCrashlyticsInit(run);
    // Adding the component asks for nothing yet; the check comes with the frames, and running
    // three of them shows that it is not repeated.
    EXPECT_EQ(run.crash.checksAsked(), 0);

    run.frames(3);
    ASSERT_TRUE(run.crash.waitForChecks());
    EXPECT_EQ(run.crash.checksAsked(), 1);
}

TEST(CrashlyticsInit, StartsReportingOnTheWorkerWhenEverythingIsAvailable) {
    ServicesRun run({}, false);
    placeCrashlyticsInit(run);
    run.frames(1);
    ASSERT_TRUE(run.crash.waitForChecks());

    EXPECT_EQ(run.crash.startsAsked(), 1);
    ASSERT_EQ(run.crash.continuationThreads().size(), 1u);
    // The continuation must not run on the thread that drives the frames, which here is the test's
    // own.
    EXPECT_NE(run.crash.continuationThreads()[0], std::this_thread::get_id());
    EXPECT_TRUE(run.logLines.empty());
}

TEST(CrashlyticsInit, TheRaceSceneStartsReporting) {
    race_testing::RaceAssets assets;
    ServicesRun run({}, false);
    assets.loader.install(*run);
    run->loadScene("race");
    run.frames(2);
    ASSERT_TRUE(run.crash.waitForChecks());
    EXPECT_EQ(run.crash.startsAsked(), 1);
}

TEST(CrashlyticsInit, UnresolvedDependenciesLeaveReportingOffWithAnErrorLine) {
    ServicesRun run({}, false);
    run.crash.status = {DependencyStatus::Code::DirectoryNotWritable, "'/x/crashes': Read-only"};
    placeCrashlyticsInit(run);
    run.frames(1);
    ASSERT_TRUE(run.crash.waitForChecks());

    EXPECT_EQ(run.crash.startsAsked(), 0);
    EXPECT_EQ(run.logLines,
              std::vector<std::string>{"crash reporting: dependencies unresolved: directory not "
                                       "writable ('/x/crashes': Read-only)"});
}

TEST(CrashlyticsInit, ADirectoryUnderARegularFileIsReportedAsUnresolved) {
    testing_support::TempDir temp{"starhop-crashlytics"};
    // A regular file in the middle of the path makes creating the directory fail whatever the
    // user's rights are; taking away permissions would not stop an administrator.
    testing_support::writeBytes(temp.path() / "file", "not a directory");
    const auto unusable = temp.path() / "file" / "crashes";
    ServicesRun run({}, false);
    platform::DesktopCrashReporter reporter(unusable, run.log);
    run.useCrashReporter(reporter);

    placeCrashlyticsInit(run);
    run.frames(1);
    reporter.waitForCheck();

    EXPECT_FALSE(reporter.reporting());
    ASSERT_EQ(run.logLines.size(), 1u);
    // The system's own reason may follow the path, so only the beginning is compared.
    EXPECT_TRUE(run.logLines[0].starts_with(
        "crash reporting: dependencies unresolved: directory unusable ('" + unusable.string() +
        "'"))
        << run.logLines[0];
}

TEST(CrashlyticsInit, ARunWithoutACrashReporterGoesOnQuietly) {
    testing_support::TestEngine run({}, false);
    run->createObject("Crashlytics").addComponent<CrashlyticsInit>();
    run.frames(2);
    EXPECT_TRUE(run.logLines.empty());
}

}  // namespace
}  // namespace starhop
