// The rate window's star rules: the stars lit up to the touched one, the rating sent as the
// 0-based index, the store's product page for four and five stars, the send button (and
// the comment field) for one to three, a fresh asking state at every open, and the row of
// stars mirrored once for right-to-left languages.

#include "windows/rate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localization/localizator.h"
#include "platform/scene/sprite.h"
#include "platform/ui/window_animator.h"
#include "privacy/privacy_policy.h"
#include "race/race_builders.h"
#include "support/test_engine.h"
#include "windows/store_pages.h"

namespace {

using starhop::Rate;
using testing_support::TestEngine;

// Sprites are built from the addresses of these two assets, once for the window and again for the
// comparison in litStars, so the assets live as long as the program.
const platform::SpriteAsset kLitStar{.name = "lit", .file = ""};
const platform::SpriteAsset kUnlitStar{.name = "unlit", .file = ""};
// A star's state shows in its colour as well as its sprite, and litStars checks that the two
// agree.
constexpr platform::Color kLit{1, 0.8f, 0.2f, 1};
constexpr platform::Color kUnlit{0.5f, 0.5f, 0.5f, 1};

// Builds a rate window by hand on a bare engine, without the race scene, so that each test can
// call its methods directly. The time scale manager is added before the engine comes to life,
// because the tests read how opening and closing a window stops and resumes time.
class RateWindow : public ::testing::Test {
protected:
    RateWindow() {
        race_testing::buildTimeScaleManager(*run);
        run->bringToLife();
        starhop::PrivacyPolicy::PrivacyPolicyIsAgree = true;
    }

    // The window as the scene lays it out: five stars in a row, later and back shown, send
    // and the comment field hidden.
    Rate& build(bool animated) {
        // The panel starts inactive and the Rate component sits on its parent, so hiding the panel
        // leaves the component itself active.
        platform::GameObject& object = run->createObject("Rate");
        Rate& rate = object.addComponent<Rate>();
        platform::GameObject& panel = run->createObject("RatePanel", &object);
        panel.setActive(false);
        rate.WindowPanel = &panel;
        platform::GameObject& stars = run->createObject("Stars", &panel);
        // Three different factors, so that a mirrored row, {-2, 3, 4}, can be told from any other
        // change of scale.
        stars.transform().setLocalScale({2, 3, 4});
        rate.starsPanel = &stars;
        // The order of StarImages is the rating: the image at index i belongs to the star whose
        // touch calls OnClickStar(i).
        for (int i = 0; i < 5; ++i) {
            platform::GameObject& star = run->createObject("Star" + std::to_string(i), &stars);
            rate.StarImages.emplace_back(&star.addComponent<platform::Image>());
        }
        rate.starColor_enabled = kLit;
        rate.starColor_disabled = kUnlit;
        rate.starSprite_enabled = platform::Sprite(&kLitStar);
        rate.starSprite_disabled = platform::Sprite(&kUnlitStar);
        rate.sendBtn = &run->createObject("Send", &panel);
        rate.sendBtn->setActive(false);
        rate.laterBtn = &run->createObject("Later", &panel);
        rate.backBtn = &run->createObject("Back", &panel);
        comment = &run->createObject("Comment", &panel);
        comment->setActive(false);
        // Without this branch the window has no animator at all, a case that some tests are about.
        if (animated) {
            auto& animator = object.addComponent<platform::WindowAnimator>();
            animator.panel = &panel;
            // The Open clip takes the comment field away and the show-comment clip brings it in.
            // The two clips marked true are the closing ones, and the panel is hidden when they
            // end.
            animator.clips = {
                {"Open", 0.25f, false, {}, {comment}},
                {"Close", 0.25f, true, {}, {}},
                {std::string(Rate::ShowCommentAnimation), 0.25f, false, {comment}, {}},
                {std::string(Rate::CloseWithCommentAnimation), 0.25f, true, {}, {}},
            };
            rate.WindowAnimator = &animator;
        }
        // One frame lets the new components start before a test opens the window. The mirroring of
        // the star row happens at that start.
        run.frames(1);
        return rate;
    }

    // How many stars are lit, after checking that they are the first ones and that every
    // star wears the look of its state.
    static int litStars(const Rate& rate) {
        // Walks the row from the first star. Lit, lit, unlit, unlit, unlit gives 2, while lit,
        // unlit, lit fails at the third star because unlitSeen is already set.
        int lit = 0;
        bool unlitSeen = false;
        for (const auto& star : rate.StarImages) {
            const bool on = star->sprite == platform::Sprite(&kLitStar);
            // A star wearing neither sprite counts as unlit above and then fails here, so an image
            // that was never set cannot pass for an unlit one.
            EXPECT_EQ(star->sprite, platform::Sprite(on ? &kLitStar : &kUnlitStar));
            EXPECT_EQ(star->color, on ? kLit : kUnlit);
            EXPECT_FALSE(on && unlitSeen) << "a lit star after an unlit one";
            unlitSeen = unlitSeen || !on;
            lit += on ? 1 : 0;
        }
        return lit;
    }
    // The state the buttons show: "asking" or "low".
    static std::string buttons(const Rate& rate) {
        // Reads each button's own switch, so the answer does not depend on whether the panel is
        // shown. Any other combination gives "mixed", which no test expects, so a half-changed set
        // of buttons fails.
        const bool send = rate.sendBtn->activeSelf();
        const bool later = rate.laterBtn->activeSelf();
        const bool back = rate.backBtn->activeSelf();
        if (!send && later && back)
            return "asking";
        if (send && !later && !back)
            return "low";
        return "mixed";
    }

    // Takes the whole run, so the report of the opening, BTN_RATE, is part of what a test has to
    // expect.
    std::vector<std::string> events() const {
        std::vector<std::string> names;
        for (const auto& line : run.trace.events("analytics"))
            names.push_back(line["name"]);
        return names;
    }
    std::string productPage(const std::string& appId) const {
        return starhop::loadStorePages().productPage(appId);
    }

    TestEngine run;
    platform::GameObject* comment = nullptr;
};

// No frame runs between the opening and the checks, so the stopped time, the unlit stars and the
// buttons must all be in place when Open returns.
TEST_F(RateWindow, OpeningShowsTheAskingStateWithNoStarLitAndIsReported) {
    Rate& rate = build(false);
    rate.Open();
    EXPECT_TRUE(rate.isOpen());
    EXPECT_FLOAT_EQ(run->timeScale(), 0);
    EXPECT_EQ(litStars(rate), 0);
    EXPECT_EQ(buttons(rate), "asking");
    EXPECT_EQ(events(), (std::vector<std::string>{"BTN_RATE"}));
}

// One touch and what it must lead to. The star is a 0-based index and lit counts stars, so star 2
// lights 3, logs EV_RATED_2, opens no page and leaves the buttons "low".
struct StarCase {
    int star;
    int lit;
    const char* event;
    bool storePage;
    const char* buttons;
};

// Each case is a test of its own with a new engine, so no rating sees the stars or URLs of the one
// before.
class TouchedStar : public RateWindow, public ::testing::WithParamInterface<StarCase> {};

TEST_P(TouchedStar, LightsTheStarsUpToItSendsItsIndexAndLeadsOnByTheRating) {
    const StarCase& c = GetParam();
    Rate& rate = build(false);
    rate.Open();
    rate.OnClickStar(c.star);
    EXPECT_EQ(litStars(rate), c.lit);
    // The full list is compared, so one touch may report one rating and nothing else.
    EXPECT_EQ(events(), (std::vector<std::string>{"BTN_RATE", c.event}));
    EXPECT_EQ(buttons(rate), c.buttons);
    EXPECT_TRUE(rate.isOpen()) << "a rating never closes the window";
    if (c.storePage) {
        EXPECT_EQ(run.device.openedUrls,
                  (std::vector<std::string>{productPage("com.starhop.game")}));
        // The page has to be opened once on the device and once in the trace, with the same
        // address in both.
        ASSERT_EQ(run.trace.events("open_url").size(), 1u);
        EXPECT_EQ(run.trace.events("open_url")[0]["url"], productPage("com.starhop.game"));
    } else {
        EXPECT_TRUE(run.device.openedUrls.empty());
    }
}

// The rule changes between index 2 and index 3: up to there the buttons turn to "low", from there
// the store page opens and they stay as they were.
INSTANTIATE_TEST_SUITE_P(Stars, TouchedStar,
                         ::testing::Values(StarCase{0, 1, "EV_RATED_0", false, "low"},
                                           StarCase{1, 2, "EV_RATED_1", false, "low"},
                                           StarCase{2, 3, "EV_RATED_2", false, "low"},
                                           StarCase{3, 4, "EV_RATED_3", true, "asking"},
                                           StarCase{4, 5, "EV_RATED_4", true, "asking"}),
                         [](const auto& testInfo) {
                             // The test names count from one as a player does, so index 0 becomes
                             // Star1.
                             return "Star" + std::to_string(testInfo.param.star + 1);
                         });

TEST_F(RateWindow, TheStorePageNamesTheApplicationTheDeviceReportsAtThatMoment) {
    Rate& rate = build(false);
    rate.Open();
    // Changed after the window opened and before the touch, so an id remembered at the start or at
    // the opening would give the wrong page.
    run.device.appId = "org.example.later";
    rate.OnClickStar(4);
    EXPECT_EQ(run.device.openedUrls, (std::vector<std::string>{productPage("org.example.later")}));
    // Position 0 means that the page begins with the store's host. These two checks pin the form
    // of the address itself, which a comparison with productPage alone would not.
    EXPECT_EQ(productPage("org.example.later").find(starhop::loadStorePages().storeHost), 0u);
    EXPECT_NE(productPage("org.example.later").find("/store/apps/details?id=org.example.later"),
              std::string::npos);
}

// Each touch sets the whole row again: five lit stars become two, and the buttons follow the lower
// rating.
TEST_F(RateWindow, ALowerStarAfterAHigherOneUnlightsTheStarsAboveIt) {
    Rate& rate = build(false);
    rate.Open();
    rate.OnClickStar(4);
    ASSERT_EQ(litStars(rate), 5);
    rate.OnClickStar(1);
    EXPECT_EQ(litStars(rate), 2);
    EXPECT_EQ(buttons(rate), "low");
}

// The high rating lights its stars and opens the page but does not bring back later and back. One
// URL in total, since the first touch opened none.
TEST_F(RateWindow, AHighRatingAfterALowOneLeavesTheButtonsAsTheyWere) {
    Rate& rate = build(false);
    rate.Open();
    rate.OnClickStar(0);
    rate.OnClickStar(3);
    EXPECT_EQ(litStars(rate), 4);
    EXPECT_EQ(buttons(rate), "low");
    EXPECT_EQ(run.device.openedUrls.size(), 1u);
}

// Needs the animator, since it is the clips that show and hide the comment field.
TEST_F(RateWindow, ReopeningAfterALowRatingAsksAgainWithNoStarLit) {
    Rate& rate = build(true);
    rate.Open();
    rate.OnClickStar(2);
    rate.ShowCommentField();
    // Without the field on screen here, the last check would pass without proving anything.
    ASSERT_TRUE(comment->activeSelf());
    rate.Close();
    // Lets the closing clip end, so that the window is opened again from a hidden panel.
    run.frames(30);
    ASSERT_FALSE(rate.WindowPanel->activeSelf());

    rate.Open();
    EXPECT_EQ(litStars(rate), 0);
    EXPECT_EQ(buttons(rate), "asking");
    EXPECT_FALSE(comment->activeSelf()) << "the opening clip takes the comment field away";
}

TEST_F(RateWindow, TheCommentFieldComesInWithTheWindowsOwnAnimation) {
    Rate& rate = build(true);
    rate.Open();
    // Gets past the opening clip, so that the comment clip starts from a window that is fully
    // open.
    run.frames(30);
    rate.OnClickStar(1);
    rate.ShowCommentField();
    EXPECT_EQ(rate.WindowAnimator->state(), Rate::ShowCommentAnimation);
    EXPECT_TRUE(comment->activeSelf());
    EXPECT_TRUE(rate.isOpen());
}

// With no clip to play, the call must change nothing and must not log an error either.
TEST_F(RateWindow, WithoutAnAnimatorThereIsNoCommentFieldToShow) {
    Rate& rate = build(false);
    rate.Open();
    rate.OnClickStar(1);
    rate.ShowCommentField();
    EXPECT_FALSE(comment->activeSelf());
    for (const auto& line : run.trace.events("log"))
        EXPECT_NE(line["level"], "error") << line.dump();
}

TEST_F(RateWindow, ClosingWithTheCommentPlaysItsClipAndResumesTheGameAtOnce) {
    Rate& rate = build(true);
    // The speed given here is kept and used again for the closing clip.
    rate.Open(2.0f);
    rate.OnClickStar(0);
    rate.ShowCommentField();
    rate.CloseWithShowedComment();
    EXPECT_FALSE(rate.isOpen());
    // Time runs again as soon as the call returns, while the panel is still on screen playing its
    // clip.
    EXPECT_FLOAT_EQ(run->timeScale(), 1);
    EXPECT_EQ(rate.WindowAnimator->state(), Rate::CloseWithCommentAnimation);
    EXPECT_FLOAT_EQ(rate.WindowAnimator->speed, 2.0f) << "the speed of the last open";
    EXPECT_TRUE(rate.WindowPanel->activeSelf()) << "until the clip ends";
    run.frames(30);
    EXPECT_FALSE(rate.WindowPanel->activeSelf());
    EXPECT_EQ(events(), (std::vector<std::string>{"EV_RATED_0"}))
        << "an open with a speed is the base's, and the comment is sent nowhere";
}

// With no clip to wait for, the panel has to be gone before another frame runs.
TEST_F(RateWindow, ClosingWithTheCommentWithoutAnAnimatorHidesThePanelAtOnce) {
    Rate& rate = build(false);
    rate.Open();
    rate.OnClickStar(0);
    rate.CloseWithShowedComment();
    EXPECT_FALSE(rate.isOpen());
    EXPECT_FALSE(rate.WindowPanel->activeSelf());
    EXPECT_FLOAT_EQ(run->timeScale(), 1);
}

// The expected x factor starts from the 2 that build gives the row: -2 for a mirrored one, 2 for
// one left alone.
struct LanguageCase {
    const char* language;
    float scaleX;
};

class StarsByLanguage : public RateWindow, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(StarsByLanguage, RightToLeftLanguagesMirrorTheRowOnceWhenTheWindowStarts) {
    // Has to be set before build, which already runs the frame in which the window starts and
    // reads the language.
    starhop::Localizator::activeLanguage = GetParam().language;
    Rate& rate = build(false);
    // More frames and a second opening give a repeated mirroring the chance to show: a second flip
    // would turn -2 back into 2.
    run.frames(3);
    rate.Open();
    rate.Close();
    rate.Open();
    EXPECT_EQ(rate.starsPanel->transform().localScale(), (platform::Vec3{GetParam().scaleX, 3, 4}));
}

// The code iw is the older one for Hebrew.
INSTANTIATE_TEST_SUITE_P(Languages, StarsByLanguage,
                         ::testing::Values(LanguageCase{"ar", -2}, LanguageCase{"fa", -2},
                                           LanguageCase{"iw", -2}, LanguageCase{"en", 2},
                                           LanguageCase{"ru", 2}),
                         [](const auto& testInfo) { return std::string(testInfo.param.language); });

}  // namespace
