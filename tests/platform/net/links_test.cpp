// Opening links that may come from a web answer: only web pages and the app store's own
// pages are opened, anything else is refused and said in the developer log; the desktop
// hands a link to its opener as one argument, never through a shell.

#include "platform/net/links.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/desktop/desktop_device.h"
#include "platform/net/web_wait.h"
#include "support/temp_dir.h"
#include "support/test_engine.h"

namespace {

struct Link {
    const char* url;
    bool opened;
};

TEST(Links, OnlyWebAndStoreLinksAreOpenable) {
    const Link cases[] = {
        {"https://offers.example/game", true},
        {"http://127.0.0.1:8080/page?x=1", true},
        {"HTTPS://OFFERS.EXAMPLE", true},
        {"market://details?id=com.starhop.orbitrush", true},
        {"market://", false},
        {"", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"mailto:someone@example.com", false},
        {"https://", false},
        {"https://offers.example/a b", false},
        {"https://offers.example/\n--version", false},
        {"market://details?id=x y", false},
        {"-https://offers.example", false},
    };
    for (const Link& c : cases)
        EXPECT_EQ(platform::isOpenableLink(c.url), c.opened) << c.url;
}

// The refused link must leave no mark on the device or among the open_url events, only one log
// entry; the accepted one must leave no log entry.
TEST(Links, OpeningTracesTheLinkAndRefusingLogsIt) {
    testing_support::TestEngine run;
    EXPECT_TRUE(platform::openLink(*run, "market://details?id=com.starhop.orbitrush"));
    EXPECT_FALSE(platform::openLink(*run, "file:///etc/passwd"));
    EXPECT_EQ(run.device.openedUrls,
              std::vector<std::string>{"market://details?id=com.starhop.orbitrush"});
    const auto opened = run.trace.events("open_url");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["url"], "market://details?id=com.starhop.orbitrush");
    const auto logged = run.trace.events("log");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0]["text"],
              "links: not opening \"file:///etc/passwd\": only http, https and market:// links "
              "are opened");
}

// An opener that writes each of its arguments on a line of its own.
class DesktopOpener : public ::testing::Test {
protected:
    DesktopOpener() {
        script_ = dir_.path() / "opener";
        // The temporary stream closes the script at the end of this statement, before it is made
        // executable and run. The loop's output goes to argv, which the tests read back.
        std::ofstream(script_) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > "
                               << (dir_.path() / "argv").string() << "\n";
        // A newly written file has no execute permission, and without it the opener could not be
        // started.
        std::filesystem::permissions(script_, std::filesystem::perms::owner_all);
        log_.setEchoToStderr(false);
        // The listener gets a view of the text, so each line is copied into a string of its own to
        // be read after the call.
        log_.setListener(
            [this](platform::LogLevel, std::string_view text) { lines_.emplace_back(text); });
        device_.opener = script_.string();
    }

    std::string arguments() const { return testing_support::readBytes(dir_.path() / "argv"); }
    bool opened() const { return std::filesystem::exists(dir_.path() / "argv"); }

    // Order matters here: device_ is built from run_ and log_ and must come after them, while dir_
    // comes first and so is removed last.
    testing_support::TempDir dir_{"starhop-links"};
    std::filesystem::path script_;
    platform::DevLog log_;
    std::vector<std::string> lines_;
    platform::HeadlessDevice run_;
    platform::DesktopDevice device_{run_, log_};
};

TEST_F(DesktopOpener, GetsTheLinkAsItsOneArgumentWithoutAShell) {
    // A shell would expand ${IFS}, run the commands in $( ) and backquotes, and split at ; & and
    // |. Any of that would change what the script writes down.
    const std::string link = "https://offers.example/?a=1;touch${IFS}x&b=$(id)|`id`";
    device_.openUrl(link);
    // The opener runs on its own, so the test waits. It waits for a line break rather than for the
    // file, since the redirection creates argv while it is still empty.
    ASSERT_TRUE(web_testing::eventually(
        [] {}, [&] { return arguments().find('\n') != std::string::npos; }));
    // One line means one argument: a link split in two would show a second line break.
    EXPECT_EQ(arguments(), link + "\n");
    EXPECT_TRUE(lines_.empty());
}

TEST_F(DesktopOpener, IsNeverStartedForALinkThatIsNotOpenable) {
    device_.openUrl("file:///etc/passwd");
    EXPECT_FALSE(opened());
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0], "links: the desktop opens only http, https and market:// links");
}

TEST_F(DesktopOpener, ThatCannotStartIsSaidInTheLog) {
    // The link below is openable, so the one log line can only come from the opener that does not
    // exist.
    device_.opener = (dir_.path() / "no-such-opener").string();
    device_.openUrl("https://offers.example");
    ASSERT_EQ(lines_.size(), 1u);
    // rfind with position 0 matches only at the start, which makes this a test of the prefix; what
    // follows it is left open.
    EXPECT_EQ(lines_[0].rfind("links: cannot start ", 0), 0u) << lines_[0];
}

}  // namespace
