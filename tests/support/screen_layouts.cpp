/*
 * Brings a run of the game to one named screen and turns its interface into rectangles that layout
 * tests can check. A run takes its scene from data shared by all runs, and its stored values
 * decide whether it counts as a first start. The screen's own function then presses and waits its
 * way there, with a settling pause before and after. One run can be laid out at several sizes, and
 * the helpers clip, filter and describe the elements of a layout.
 */
#include "support/screen_layouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <sstream>

#include "app/game_components.h"
#include "platform/scene/assets.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_loader.h"
#include "privacy/privacy_policy.h"
#include "promo/brivane_ads_ui.h"
#include "race/game_controller.h"
#include "race/tutorial.h"
#include "racers/player.h"
#include "support/press_button.h"
#include "windows/accessibility.h"
#include "windows/last_chance.h"
#include "windows/win.h"

namespace screen_layouts {
namespace {

using platform::PixelRect;
using platform::UiElement;
using platform::UiLayout;

// The scene's data, read once for every run.
struct SceneData {
    platform::Assets assets{STARHOP_ASSETS_DIR};
    platform::ComponentRegistry registry;
    // Built from the two members above, so it has to stay below them: members are constructed in
    // the order of declaration.
    platform::SceneLoader loader{assets, registry};
    SceneData() { starhop::app::registerGameComponents(registry); }
};

SceneData& sceneData() {
    // Built at the first call and kept to the end of the program, so the assets are opened once
    // however many runs there are.
    static SceneData data;
    return data;
}

constexpr int kSettleFrames = 30;  // half a second: every window animation is over

void startRace(ScreenRun& run) {
    run.press("GameController.StartGame");
    // Waits for the state and not for a fixed time, for at most 600 frames, so a race that never
    // begins fails the test and does not hang it.
    for (int i = 0; i < 600 && !starhop::GameController::isStarted.get(); ++i)
        run.frames(1);
    // A failure here leaves only this function; the steps of the screen that called it still run.
    ASSERT_TRUE(starhop::GameController::isStarted.get()) << "the race began";
    run.settle();  // the connecting window goes
}

// The cross-promotion service's answer as it comes: a caption, a link and a picture that
// a run without a web service cannot fetch, so the start screen shows the scene's own
// picture with the advertising marker, as a phone does when the download fails.
void offerCame(ScreenRun& run) {
    // The neighbouring literals join into one JSON object, so the comma that ends the first must
    // stay.
    starhop::BrivaneAdsUI::dataWWW =
        R"({"caption": "Orbit Rush: race the comets", "url": "https://example.com/orbit",)"
        R"( "image": "https://example.com/orbit.png"})";
    run.settle();
}

// The two flags that may end an entry are firstStart and lessonToLearn, both false when left out.
// The names turn into test names, so two of them must not differ in punctuation alone.
const GameScreen kScreens[] = {
    {"start screen", [](ScreenRun&) {}},
    {"shop", [](ScreenRun& run) { run.press("Window.Open"); }},
    {"settings", [](ScreenRun& run) { run.press("Settings.Open"); }},
    {"rate",
     [](ScreenRun& run) {
         run.press("Settings.Open");
         run.press("Rate.Open");
     }},
    {"rate after a low rating",
     [](ScreenRun& run) {
         run.press("Settings.Open");
         run.press("Rate.Open");
         run.press("Rate.OnClickStar");  // the first star
     }},
    {"offer",
     [](ScreenRun& run) {
         offerCame(run);
         run.press("BrivaneAdsUI.Open");
     }},
    {"privacy on the first start", [](ScreenRun&) {}, true, true},
    {"privacy reopened",
     [](ScreenRun& run) {
         run.press("Settings.Open");
         run.press("PrivacyPolicy.Open");
     }},
    {"lesson",
     [](ScreenRun& run) {
         run.press("GameController.StartGame");
         // With the half second that the press already waited, about 180 frames have passed, well
         // beyond the hint's second and a half.
         run.frames(150);  // the first hint comes after a second and a half
     },
     false, true},
    {"connecting",
     [](ScreenRun& run) {
         run.press("GameController.StartGame");
         // Kept short, since the race follows this window: with the pauses of the press and of the
         // constructor it is laid out about 80 frames after the click.
         run.frames(20);
     }},
    {"race", startRace},
    {"pause",
     [](ScreenRun& run) {
         startRace(run);
         run.press("Pause.Open");
     }},
    {"last chance",
     [](ScreenRun& run) {
         startRace(run);
         starhop::Player::GetInstance()->GameOver();
         // The window does not come up in the frame of the death, so its panel is watched for up
         // to five seconds.
         for (int i = 0; i < 300 && !starhop::LastChance::instance.get()->WindowPanel->activeSelf();
              ++i)
             run.frames(1);
         // A second and a third, enough for the countdown to be under way.
         run.frames(80);  // the countdown begins after a second
     }},
    {"win",
     [](ScreenRun& run) {
         startRace(run);
         // The window is driven directly, which spares the run a whole race to the finish.
         starhop::Win& win = *starhop::Win::instance.get();
         win.OnWin(0);
         win.Open();
     }},
    {"start screen with an offer", offerCame},
    {"race a friend",
     [](ScreenRun& run) {
         run.press("Settings.Open");
         // The shop is opened through the same handler name; with settings in front, the press
         // goes to the button found there.
         run.press("Window.Open");
     }},
};

// The notch of a phone of 390×844 points, three pixels a point (47 and 34 points); the
// status bar and home bar of a tablet of 768×1024 points, two pixels a point.
constexpr ScreenSize kSizes[] = {
    {"540x960", 540, 960, 1.5f, {}},
    {"1080x2400", 1080, 2400, 2.625f, {}},
    {"1170x2532", 1170, 2532, 3, {.top = 141, .bottom = 102}},
    {"1536x2048", 1536, 2048, 2, {.top = 48, .bottom = 40}},
};

constexpr std::array<std::string_view, 10> kLanguages = {
    "Chinese",  "English",    "French",  "German",  "Indonesian",
    "Japanese", "Portuguese", "Russian", "Spanish", "Vietnamese"};

// Walks from the object to the root and puts each parent in front: Close, then
// SettingsPanel/Close, then Settings/SettingsPanel/Close.
std::string pathOf(const platform::GameObject& object) {
    std::string path = object.name();
    for (const platform::GameObject* up = object.transform().parent(); up;
         up = up->transform().parent())
        path = up->name() + "/" + path;
    return path;
}

}  // namespace

std::span<const ScreenSize> screenSizes() {
    return kSizes;
}

std::span<const GameScreen> gameScreens() {
    return kScreens;
}

std::string testName(const testing::TestParamInfo<GameScreen>& info) {
    std::string name;
    // The cast matters: isalnum is undefined for a negative char, which a byte outside ASCII can
    // be.
    for (char c : info.param.name)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

std::span<const std::string_view> gameLanguages() {
    return kLanguages;
}

std::string testNameAtTextSize(const testing::TestParamInfo<ScreenAtTextSize>& info) {
    return testName({std::get<0>(info.param), info.index}) + "_at_" +
           std::to_string(std::get<1>(info.param));
}

ScreenRun::ScreenRun(const GameScreen& screen, std::string_view language,
                     const std::function<void(platform::Engine&)>& beforeFirstFrame) {
    std::vector<std::pair<std::string, int>> stored;
    // A missing key is what makes a start the first one. The "lesson" screen stores the privacy
    // key alone, so that window does not come before the lesson; "privacy on the first start"
    // stores neither.
    if (!screen.firstStart)
        stored.emplace_back(starhop::PrivacyPolicy::PrivacyAgree_SaveKey, 1);
    if (!screen.lessonToLearn)
        stored.emplace_back(starhop::Tutorial::saveKey, 1);
    run_ = std::make_unique<testing_support::TestEngine>(std::move(stored), false);
    // Set before the scene is loaded, so that its texts come up in this language from the start.
    run_->device.languageName = std::string(language);
    sceneData().loader.install(*run_->engine);
    run_->engine->loadScene("race");
    // Calling an empty std::function would throw, and the default argument is an empty one.
    if (beforeFirstFrame)
        beforeFirstFrame(*run_->engine);
    // The start screen comes to rest before the first press; the pause after the reach covers
    // screens whose last step is a plain call, such as the win window.
    settle();
    screen.reach(*this);
    settle();
}

void ScreenRun::press(std::string_view handler) {
    testing_support::pressButton(*run_, handler);
    // Waits after each press, so the next one in a chain meets a window that has finished opening.
    settle();
}

void ScreenRun::settle() {
    frames(kSettleFrames);
}

std::function<void(platform::Engine&)> atTextSize(int percent) {
    // Captures the number by value, because the function runs later, inside the constructor of a
    // run.
    return [percent](platform::Engine& engine) {
        // Stored first, since Apply is given no size of its own.
        engine.store().setInt(starhop::Accessibility::TextScale_SaveKey, percent);
        starhop::Accessibility::Apply();
    };
}

UiLayout ScreenRun::layout(const ScreenSize& size) const {
    return platform::layoutUi(*run_->engine, size.width, size.height, {.insets = size.insets});
}

PixelRect visiblePart(const UiElement& element) {
    PixelRect r = element.pixels;
    if (!element.clipped)
        return r;
    // The far edges are taken before r.x and r.y move. An element from 10 to 110 in a clip from 50
    // to 200 ends at 110 and is 60 wide; with x already at 50 the sum would give 150 and a width
    // of 100.
    const float x1 = std::min(r.x + r.w, element.clip.x + element.clip.w);
    const float y1 = std::min(r.y + r.h, element.clip.y + element.clip.h);
    r.x = std::max(r.x, element.clip.x);
    r.y = std::max(r.y, element.clip.y);
    // An element wholly outside its clip would get a negative width; zero lets shownElements drop
    // it.
    r.w = std::max(0.0f, x1 - r.x);
    r.h = std::max(0.0f, y1 - r.y);
    return r;
}

std::vector<LaidOut> shownElements(const UiLayout& layout) {
    std::vector<LaidOut> shown;
    for (const UiElement& element : layout.elements) {
        const PixelRect seen = visiblePart(element);
        if (element.opacity <= 0 || seen.w <= 0 || seen.h <= 0)
            continue;
        // With a window in front, only what lies under its panel can be pressed; without one, the
        // whole screen can.
        const bool reachable = !layout.modalPanel || element.object->liesUnder(*layout.modalPanel);
        // Keeps a pointer into the layout, so the layout must outlive the list and its elements
        // must not change meanwhile.
        shown.push_back({&element, pathOf(*element.object),
                         reachable && platform::fingerTargetOf(*element.object)});
    }
    return shown;
}

bool overlap(const PixelRect& a, const PixelRect& b) {
    // Rectangles that only touch along an edge share no pixel; a hundredth of a pixel is
    // rounding.
    constexpr float kSlack = 0.01f;
    // With a from 0 to 100, a b that starts at 100 or at 99.995 does not overlap it, while one
    // that starts at 99.9 does.
    return a.x + kSlack < b.x + b.w && b.x + kSlack < a.x + a.w && a.y + kSlack < b.y + b.h &&
           b.y + kSlack < a.y + a.h;
}

std::string describe(const PixelRect& r) {
    std::ostringstream out;
    out << "[" << r.x << ", " << r.y << " " << r.w << "x" << r.h << "]";
    return out.str();
}

}  // namespace screen_layouts
