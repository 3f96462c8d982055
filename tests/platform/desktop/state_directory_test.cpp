/*
 * Checks how the state directory is chosen from two environment values handed in as plain
 * pointers, so the real environment plays no part, and where two paths sit beneath it.
 */
#include "platform/desktop/state_directory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace platform {
namespace {

// A null pointer is a variable that is not set, as against one set to an empty string; nullopt
// expects that no directory is found.
struct StateCase {
    const char* xdgStateHome;
    const char* home;
    std::optional<std::string> expected;
};

TEST(StateDirectory, FollowsXdgStateHomeThenHomeAndIgnoresRelativePaths) {
    const StateCase cases[] = {
        {"/xdg/state", "/home/ann", "/xdg/state/starhop"},
        {nullptr, "/home/ann", "/home/ann/.local/state/starhop"},
        {"", "/home/ann", "/home/ann/.local/state/starhop"},
        {"state", "/home/ann", "/home/ann/.local/state/starhop"},
        {"/xdg/state", nullptr, "/xdg/state/starhop"},
        {nullptr, nullptr, std::nullopt},
        {"state", "home", std::nullopt},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(std::string("XDG_STATE_HOME=") + (c.xdgStateHome ? c.xdgStateHome : "unset") +
                     " HOME=" + (c.home ? c.home : "unset"));
        const auto found = stateDirectory(c.xdgStateHome, c.home);
        // Ends the test on a mismatch, so the dereference of c.expected below happens only when it
        // holds a path.
        ASSERT_EQ(found.has_value(), c.expected.has_value());
        if (found) {
            EXPECT_EQ(found->string(), *c.expected);
        }
    }
}

TEST(StateDirectory, AnalyticsAndCrashesLiveSideBySideUnderIt) {
    EXPECT_EQ(analyticsFile("/s/starhop").string(), "/s/starhop/analytics.jsonl");
    EXPECT_EQ(crashDirectory("/s/starhop").string(), "/s/starhop/crashes");
}

}  // namespace
}  // namespace platform
