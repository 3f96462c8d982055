/*
 * Runs the analytics writer against files in a temporary folder and reads back what landed on
 * disk. The fixture silences the log and gathers its error lines, so a test can compare the file
 * with what was reported. Together the tests require that the file appears with the first event,
 * that later runs append to it, and that a path which cannot be opened is reported once.
 */
#include "platform/desktop/desktop_analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "platform/dev_log.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

// A file that cannot be opened gives an empty list, so the size checks fail cleanly.
std::vector<std::string> readLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class DesktopAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.setEchoToStderr(false);
        log.setListener([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error)
                errors.emplace_back(text);
        });
    }

    testing_support::TempDir temp{"starhop-analytics"};
    DevLog log;
    std::vector<std::string> errors;
};

TEST_F(DesktopAnalyticsTest, EachEventIsOneJsonLineWithTheTimeAndTheName) {
    const auto file = temp.path() / "state" / "starhop" / "analytics.jsonl";
    {
        // The inner scopes end one writer before the next starts, as two runs of the game would.
        DesktopAnalytics analytics(file, log);
        analytics.logEvent("EV_START_0");
        analytics.logEvent("EV_WIN_3_1");
    }
    {
        DesktopAnalytics analytics(file, log);
        // Written unescaped, the quotes and the backslash would break the JSON line.
        analytics.logEvent("odd \"name\"\\");
    }

    const auto lines = readLines(file);
    const std::vector<std::string> names = {"EV_START_0", "EV_WIN_3_1", "odd \"name\"\\"};
    ASSERT_EQ(lines.size(), names.size()) << "a later run appends";
    const std::regex isoUtc(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        // With exceptions off, a bad line parses to a discarded value, which is_object() rejects
        // while the trace shows the line.
        const auto parsed = nlohmann::json::parse(lines[i], nullptr, false);
        ASSERT_TRUE(parsed.is_object());
        EXPECT_EQ(parsed.value("name", ""), names[i]);
        EXPECT_TRUE(std::regex_match(parsed.value("time", ""), isoUtc));
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(DesktopAnalyticsTest, AFileThatCannotBeOpenedCostsOneErrorLineAndTheGameGoesOn) {
    // A regular file stands where a folder is needed, so creating the folders fails.
    testing_support::writeBytes(temp.path() / "file", "in the way");
    const auto file = temp.path() / "file" / "starhop" / "analytics.jsonl";
    DesktopAnalytics analytics(file, log);
    analytics.logEvent("AD_INT");
    analytics.logEvent("AD_REW");

    EXPECT_FALSE(analytics.writing());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("analytics"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
}

TEST_F(DesktopAnalyticsTest, NothingIsCreatedBeforeTheFirstEvent) {
    const auto folder = temp.path() / "state" / "starhop";
    const auto file = folder / "analytics.jsonl";
    DesktopAnalytics analytics(file, log);
    EXPECT_FALSE(std::filesystem::exists(folder)) << "no folder before any event";
    EXPECT_FALSE(analytics.writing());
    analytics.logEvent("EV_START_0");
    // Read while the writer is still open: an event must have reached the file when logEvent
    // returns.
    EXPECT_EQ(readLines(file).size(), 1u);
    EXPECT_TRUE(analytics.writing());
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace platform
