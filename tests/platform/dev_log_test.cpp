/*
 * Drives a DevLog through its two outlets, a listener callback and an echo to stderr, and compares
 * what arrives with what was logged. Listeners append to a local container captured by reference,
 * which the test reads once logging is over. The echo is on until setEchoToStderr(false), so tests
 * that look only at the listener silence it before logging. Tests of the echo put the logging
 * between gtest's start and end of stderr capture.
 */
#include "platform/dev_log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform {
namespace {

using Heard = std::vector<std::pair<LogLevel, std::string>>;

TEST(DevLog, ListenerHearsBothLevelsWithTheirTextInOrder) {
    DevLog log;
    log.setEchoToStderr(false);
    Heard heard;
    // The text arrives as a view, so it is copied into a string that can be compared after the
    // call has returned.
    log.setListener(
        [&](LogLevel level, std::string_view text) { heard.emplace_back(level, text); });

    log.info("ShowAdmobInterstitial");
    log.error("settings store: 'x' is broken");
    log.info("");
    log.info("EV_START");

    const Heard expected = {{LogLevel::Info, "ShowAdmobInterstitial"},
                            {LogLevel::Error, "settings store: 'x' is broken"},
                            {LogLevel::Info, ""},
                            {LogLevel::Info, "EV_START"}};
    EXPECT_EQ(heard, expected);
}

TEST(DevLog, TextIsWrittenAsItStandsNotAsAFormat) {
    testing::internal::CaptureStderr();
    DevLog log;
    Heard heard;
    log.setListener(
        [&](LogLevel level, std::string_view text) { heard.emplace_back(level, text); });
    // Braces and percent signs would be placeholders to std::format or printf; both outlets must
    // pass them on character for character.
    log.error("{\"caption\": {}} 100%s {0}");
    const std::string written = testing::internal::GetCapturedStderr();

    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].second, "{\"caption\": {}} 100%s {0}");
    EXPECT_NE(written.find("{\"caption\": {}} 100%s {0}"), std::string::npos) << written;
}

TEST(DevLog, EchoWritesPlainLinesToStderrWithTheirLevel) {
    testing::internal::CaptureStderr();
    DevLog log;
    log.info("tutorial finished");
    log.error("privacy text unreadable");
    const std::string written = testing::internal::GetCapturedStderr();

    EXPECT_NE(written.find("info"), std::string::npos) << written;
    EXPECT_NE(written.find("tutorial finished"), std::string::npos) << written;
    EXPECT_NE(written.find("error"), std::string::npos) << written;
    EXPECT_NE(written.find("privacy text unreadable"), std::string::npos) << written;
    // Compares offsets in the captured text: the line logged first must start earlier.
    EXPECT_LT(written.find("tutorial finished"), written.find("privacy text unreadable"));
    // Captured stderr is a file, not a terminal: colour codes would only be noise there.
    EXPECT_EQ(written.find('\x1b'), std::string::npos) << written;
}

TEST(DevLog, SilencedEchoWritesNothingButTheListenerStillHears) {
    testing::internal::CaptureStderr();
    DevLog log;
    log.setEchoToStderr(false);
    int heard = 0;
    log.setListener([&](LogLevel, std::string_view) { ++heard; });
    log.info("quiet");
    log.error("quiet too");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(heard, 2);
}

TEST(DevLog, LinesFromAWorkerThreadAndTheMainThreadAllReachTheListenerWhole) {
    DevLog log;
    log.setEchoToStderr(false);
    std::vector<std::string> heard;
    // The vector has no lock of its own although two threads log, so the test relies on DevLog
    // calling its listener for one line at a time.
    log.setListener([&](LogLevel, std::string_view text) { heard.emplace_back(text); });

    constexpr int kLines = 2000;
    std::thread worker([&] {
        for (int i = 0; i < kLines; ++i)
            log.error("crash reporting: worker line");
    });
    for (int i = 0; i < kLines; ++i)
        log.info("frame line");
    // Joining first makes the count final: 2000 lines from each thread, 4000 in all.
    worker.join();

    ASSERT_EQ(heard.size(), 2u * kLines);
    for (const std::string& line : heard)
        EXPECT_TRUE(line == "frame line" || line == "crash reporting: worker line") << line;
}

}  // namespace
}  // namespace platform
