// A text far longer than any the game authors (a policy text of a megabyte from the
// service) is laid out as its first platform::kLaidOutCharacters characters and "…": the
// fit and the picture cost what that beginning costs, never what the whole would.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/dev_log.h"
#include "platform/outside_limits.h"
#include "platform/sdl/label_fit.h"

namespace {

TEST(LaidOutText, AHugeTextIsMeasuredAsItsBeginningAndAnEllipsis) {
    platform::DevLog log;
    log.setEchoToStderr(false);
    std::unique_ptr<platform::sdl::TextMeasure> texts = platform::sdl::screenFonts();
    std::string sentence = "Wir speichern nur, was das Spiel braucht. ";
    std::string huge;
    while (huge.size() < (1u << 20))
        huge += sentence;
    std::string shortened;
    const std::string& laidOut = platform::laidOutText(huge, shortened);
    ASSERT_EQ(&laidOut, &shortened);
    EXPECT_TRUE(laidOut.ends_with("…"));

    const platform::sdl::TextFit whole = texts->fit(huge, 36, 22, 900, 400, log);
    const platform::sdl::TextFit beginning = texts->fit(laidOut, 36, 22, 900, 400, log);
    ASSERT_GT(beginning.height, 0) << "the machine has the game's fonts";
    EXPECT_EQ(whole.pixelSize, beginning.pixelSize);
    EXPECT_EQ(whole.width, beginning.width);
    EXPECT_EQ(whole.height, beginning.height);
}

}  // namespace
