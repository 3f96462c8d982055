#pragma once
// Every screen of the game as a player meets it, laid out on the screens of the phones and
// tablets the game is made for: the layout tests walk the table of screens and the table of
// screen sizes and check what each element's rectangle may and may not do.
//
// A screen is reached as a player reaches it, from a fresh start of the shipped race scene
// in the language asked for: through the buttons' bindings, with the window animations let
// run to their end. Its elements are the shown ones, in pixels, each marked with whether a
// pointer can press it there (a button or a toggle on the front-most window, or anywhere
// when no window is up).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/engine.h"
#include "platform/ui/ui_layout.h"
#include "support/test_engine.h"

namespace screen_layouts {

// A screen in pixels, with its density (pixels per dp) and the insets of its notch,
// rounded corners and system bars.
struct ScreenSize {
    std::string_view name;
    int width = 0;
    int height = 0;
    float density = 1;
    platform::Insets insets;  // in pixels
};

// 540×960 (the desktop window), 1080×2400 (a tall phone), 1170×2532 (a phone with a notch
// and a home bar), 1536×2048 (a 4:3 tablet).
std::span<const ScreenSize> screenSizes();

class ScreenRun;

struct GameScreen {
    std::string_view name;
    // From the fresh start, the presses and waits that bring the screen up.
    std::function<void(ScreenRun&)> reach;
    // Whether the fresh start is the very first one: the lesson to learn and the privacy
    // policy to accept.
    bool firstStart = false;
    bool lessonToLearn = false;
};

// The start screen, the shop, settings, the rate window asking and after a low rating, the
// offer, the privacy window on the first start and reopened from settings, the lesson's
// hint, the connecting window, the race, pause, last chance, win, and the start screen once
// the cross-promotion service has answered, and the field for a friend's race code.
std::span<const GameScreen> gameScreens();

// The screen's name as a test's: "rate after a low rating" as rate_after_a_low_rating.
std::string testName(const testing::TestParamInfo<GameScreen>& info);

// The device languages of the ten languages of the game, by their English names.
std::span<const std::string_view> gameLanguages();

// A screen at one of the player's text sizes, in percent (Accessibility::textScales).
using ScreenAtTextSize = std::tuple<GameScreen, int>;

// As testName, with the text size: rate_after_a_low_rating_at_150.
std::string testNameAtTextSize(const testing::TestParamInfo<ScreenAtTextSize>& info);

struct LaidOut {
    const platform::UiElement* element = nullptr;
    std::string path;  // the names from the root down, "Settings/SettingsPanel/Close"
    bool pressable = false;
};

// The shipped race scene on a run of its own, brought to one screen.
class ScreenRun {
public:
    // `beforeFirstFrame` changes the scene once it is loaded, before any of it has run.
    explicit ScreenRun(const GameScreen& screen, std::string_view language = "English",
                       const std::function<void(platform::Engine&)>& beforeFirstFrame = {});

    platform::Engine& engine() { return *run_->engine; }
    testing_support::TestEngine& run() { return *run_; }

    // Presses the reachable button bound to the handler and lets the frame run.
    void press(std::string_view handler);
    // Lets a window animation run to its end.
    void settle();
    void frames(int count) { run_->frames(count); }

    platform::UiLayout layout(const ScreenSize& size) const;

private:
    std::unique_ptr<testing_support::TestEngine> run_;
};

// For a run's `beforeFirstFrame`: the player's text size in percent, stored and applied as
// the settings window does.
std::function<void(platform::Engine&)> atTextSize(int percent);

// The shown elements of a layout, back to front: none that is faded out or cut away by
// its scroll view.
std::vector<LaidOut> shownElements(const platform::UiLayout& layout);

// What a pointer can press of an element: its rectangle within its scroll view's clip.
platform::PixelRect visiblePart(const platform::UiElement& element);

bool overlap(const platform::PixelRect& a, const platform::PixelRect& b);

std::string describe(const platform::PixelRect& r);

}  // namespace screen_layouts
