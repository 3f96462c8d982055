// What the offscreen canvas draws of the ads on a 540x960 screen (1.5 pixels a dp): the
// full-screen card over everything, with its mark, its service and kind, a video's seconds
// left and a close button that shows its countdown until it is live; and the test banner
// at the bottom from the frame it is on screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ads/ad_network.h"
#include "platform/sdl/drawing_fixture.h"

using drawing_testing::blue;
using drawing_testing::Drawing;
using drawing_testing::green;
using drawing_testing::red;
using platform::sdl::Picture;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr std::uint32_t kGreen = 0x00FF00FFu;
constexpr std::uint32_t kCard = 0xF2F2F5FFu;  // the card's pale grey

// A part of the screen, to compare between two pictures.
struct Region {
    int x;
    int y;
    int w;
    int h;
};

constexpr Region kCloseButton{kWidth - 72, 0, 72, 72};
constexpr Region kTopMiddle{170, 10, 200, 50};  // where a video's seconds left stand
constexpr Region kCreative{40, 300, 460, 360};  // the plate that says what the ad is

bool same(const Picture& a, const Picture& b, Region r) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (a.at(x, y) != b.at(x, y))
                return false;
    return true;
}

bool allOf(const Picture& picture, Region r, std::uint32_t colour) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (picture.at(x, y) != colour)
                return false;
    return true;
}

class AdDrawing : public Drawing {
protected:
    // The interface is a green plate over the whole screen, so that what covers it shows.
    void loadWithAds(const std::string& behaviour = "") {
        const platform::Loaded<platform::AdBehaviour> parsed =
            platform::parseAdBehaviour(behaviour);
        ASSERT_TRUE(parsed) << behaviour << ": " << parsed.error();
        adBehaviour = *parsed;
        load(R"({"id": "plate", "components": [
                    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
                    {"type": "Image", "fields": {"color": [0, 1, 0, 1]}}]})",
             kWidth, kHeight);
        ads().advertising().initialise("app");
        ads().reserve().initialise("6555908", false);
    }
    platform::AdNetwork& ads() { return *run.ads; }

    void showInterstitial() {
        interstitial = ads().advertising().createInterstitial("unit");
        interstitial->load(platform::AdRequest::Builder().build());
        frames(30);
        interstitial->show();
        frames(1);
    }

    std::shared_ptr<platform::InterstitialAd> interstitial;
};

TEST_F(AdDrawing, TheCardCoversEverythingWithTheMarkOfATestAdAndAnXInTheCorner) {
    loadWithAds();
    canvas->showNotice("No video is ready yet.");
    frames(1);
    EXPECT_EQ(paint().at(kWidth / 2, kHeight / 2), kGreen);
    showInterstitial();
    const Picture card = paint();

    const std::uint32_t middle = card.at(kWidth / 2, kHeight / 2);
    EXPECT_GT(blue(middle), 200u) << "the plate in the middle";
    EXPECT_LT(red(middle), 80u);
    EXPECT_EQ(card.at(kWidth / 2, 120), kCard) << "the card, between the top row and the plate";
    EXPECT_EQ(card.at(kWidth / 2, 810), kCard) << "the notice is under the card";
    EXPECT_EQ(card.at(2, kHeight - 2), kCard);
    const std::uint32_t mark = card.at(20, 20);
    EXPECT_GT(red(mark), 200u) << "the amber mark in the top-left corner";
    EXPECT_LT(blue(mark), 90u);
    // The close button: a dark disc with a white X through its middle.
    const std::uint32_t xMiddle = card.at(kWidth - 36, 36);
    EXPECT_GT(green(xMiddle), 220u);
    EXPECT_LT(red(card.at(kWidth - 36, 36 - 18)), 120u);
    EXPECT_TRUE(allOf(card, kTopMiddle, kCard)) << "an interstitial has no seconds left";

    EXPECT_TRUE(ads().closeShownAd());
    frames(1);
    EXPECT_EQ(paint().at(kWidth / 2, kHeight / 2), kGreen) << "gone once closed";
}

TEST_F(AdDrawing, TheCloseButtonShowsItsCountdownUntilItIsLive) {
    loadWithAds("interstitialclose=3");
    showInterstitial();
    const Picture waiting = paint();
    frames(60);
    const Picture stillWaiting = paint();
    frames(120);
    const Picture live = paint();

    interstitial.reset();
    loadWithAds();
    showInterstitial();
    const Picture atOnce = paint();
    EXPECT_FALSE(same(waiting, atOnce, kCloseButton));
    EXPECT_FALSE(same(waiting, stillWaiting, kCloseButton)) << "3 seconds, then 2";
    EXPECT_TRUE(same(live, atOnce, kCloseButton)) << "the X, once the countdown has run";
    EXPECT_TRUE(same(waiting, atOnce, kCreative));
}

TEST_F(AdDrawing, AVideoShowsItsSecondsLeftAndItsService) {
    loadWithAds();
    platform::RewardedVideoAd& video = ads().advertising().rewardedVideo();
    video.load(platform::AdRequest::Builder().build(), "rewarded");
    frames(30);
    video.show();
    frames(60);
    const Picture fourLeft = paint();
    frames(60);
    const Picture threeLeft = paint();
    EXPECT_FALSE(allOf(fourLeft, kTopMiddle, kCard));
    EXPECT_FALSE(same(fourLeft, threeLeft, kTopMiddle));
    EXPECT_TRUE(same(fourLeft, threeLeft, kCreative));
    EXPECT_TRUE(ads().closeShownAd());
    frames(1);

    ads().reserve().show("RewardedVideoReserve", [](platform::ShowResult) {});
    frames(60);
    const Picture reserve = paint();
    EXPECT_TRUE(same(fourLeft, reserve, kTopMiddle));
    EXPECT_FALSE(same(fourLeft, reserve, kCreative)) << "the reserve service is named";
}

TEST_F(AdDrawing, TheTestBannerStandsAtTheBottomFromTheFrameItIsOnScreen) {
    loadWithAds();
    auto banner = ads().advertising().createBanner("unit", platform::BannerSize::Standard,
                                                   platform::BannerPosition::Bottom);
    banner->load(platform::AdRequest::Builder().build());
    banner->show();
    frames(1);
    // The banner is 480 by 75 pixels, centred at the bottom.
    const int y = kHeight - 20;
    EXPECT_EQ(paint().at(kWidth / 2, y), kGreen) << "not loaded yet";
    frames(30);
    ASSERT_TRUE(banner->onScreen());
    const Picture shown = paint();
    EXPECT_EQ(shown.at(kWidth / 2 + 200, y), 0xFFFFFFFFu);
    EXPECT_EQ(shown.at(20, y), kGreen) << "beside the banner the game shows";
    EXPECT_EQ(shown.at(kWidth / 2, kHeight - 80), kGreen) << "above the banner";
    EXPECT_GT(red(shown.at(kWidth / 2 - 230, kHeight - 70)), 200u) << "its test mark";
    EXPECT_LT(blue(shown.at(kWidth / 2 - 230, kHeight - 70)), 90u);
    banner->hide();
    frames(1);
    EXPECT_EQ(paint().at(kWidth / 2 + 200, y), kGreen);
}

}  // namespace
