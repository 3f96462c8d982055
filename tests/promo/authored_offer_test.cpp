// The authored race scene's offer: with the local cross-promotion service behind the run,
// the start screen shows the offer's picture and opens its link; the offer stays across
// the scene's reloads with one loader; with no service configured nothing is asked for and
// the window stays empty.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/desktop/curl_web_service.h"
#include "platform/headless/table_web_service.h"
#include "platform/net/pictures.h"
#include "privacy/privacy_policy.h"
#include "promo/promo_run.h"
#include "promo_server.h"
#include "race/race_assets.h"
#include "support/press_button.h"

namespace {

using promo_testing::PromoRun;
using starhop::BrivaneAds;
using starhop::BrivaneAdsUI;

// Frame 0 doesn't count as shown, because before the first frame the active flags only tell how
// the scene was built. A scene without the window gives false rather than a crash, so the function
// can be polled while the scene loads. activeInHierarchy also asks the parents, so a picture under
// a hidden parent isn't shown.
bool pictureShown(PromoRun& run) {
    auto* ui = run->findComponent<BrivaneAdsUI>();
    return run->clock().frame > 0 && ui && ui->ButtonImage->gameObject().activeInHierarchy();
}

// The policy window of a first start would keep every button of the start screen.
void acceptPrivacyPolicy(PromoRun& run) {
    // Call this before loadScene, so that the agreement is in the store when the scene's
    // components start.
    run.store.setInt(std::string(starhop::PrivacyPolicy::PrivacyAgree_SaveKey), 1);
}

TEST(AuthoredOffer, StartScreenShowsTheOfferAndOpensItsLink) {
    // Only the picture's path is set. The link keeps its default, so the test compares with
    // settings.link instead of repeating the address.
    promo::PromoSettings settings;
    settings.picturePath = std::string(STARHOP_ASSETS_DIR) + "/art/logo.png";
    promo::PromoServer server(settings);
    std::string error;
    // Port 0 lets the system pick a free port. The address is therefore known only after start(),
    // and baseUrl() is read below it.
    ASSERT_TRUE(server.start("127.0.0.1", 0, error)) << error;
    race_testing::RaceAssets assets;
    PromoRun run(
        std::make_unique<platform::CurlWebService>(promo_testing::configFor(server.baseUrl())));
    // The scene is loaded by name, so the loader has to be installed before loadScene("race").
    assets.loader.install(*run);
    acceptPrivacyPolicy(run);
    run->loadScene("race");
    // The offer and its picture come over a real connection, in no fixed number of frames, so the
    // test polls. If the picture doesn't come, the log is printed with the failure.
    ASSERT_TRUE(run.framesUntil([&] { return pictureShown(run); }))
        << testing::PrintToString(run.logged());
    auto* ui = run->findComponent<BrivaneAdsUI>();
    EXPECT_EQ(ui->Name->text, "Orbit Rush");
    // The width comes from the downloaded file, logo.png, and so shows that it was really decoded.
    EXPECT_EQ(ui->ButtonImage->sprite.asset()->width, 512);

    testing_support::pressButton(run, "BrivaneAdsUI.Open");
    EXPECT_TRUE(ui->isOpen());
    testing_support::pressButton(run, "BrivaneAdsUI.OnClick_BrivaneLink");
    EXPECT_EQ(run.device.openedUrls, std::vector<std::string>{settings.link});
    EXPECT_FALSE(ui->isOpen());
    EXPECT_EQ(run.trace.events("open_url").size(), 1u);
}

TEST(AuthoredOffer, StaysAcrossReloadsWithOneLoaderThatAskedOnce) {
    race_testing::RaceAssets assets;
    auto table =
        std::make_unique<platform::TableWebService>(promo_testing::configFor("http://offers.test"));
    // The reference is taken before the pointer moves into the run. Moving a unique_ptr leaves the
    // object where it is, so web stays valid as long as run lives.
    platform::TableWebService& web = *table;
    const std::string offer = nlohmann::json{{"caption", "Orbit Rush"},
                                             {"url", "https://offers.test/orbit-rush"},
                                             {"image", "http://offers.test/picture.png"}}
                                  .dump();
    web.answer("http://offers.test/api/startscreen/" + promo_testing::kBrivaneId + "/eng/", offer);
    web.answer("http://offers.test/picture.png", web_testing::logoBytes());
    PromoRun run(std::move(table));
    assets.loader.install(*run);
    acceptPrivacyPolicy(run);
    run->loadScene("race");
    run.frames(5);
    ASSERT_TRUE(pictureShown(run));
    // The load takes effect at the end of the first frame and the new window starts in the second.
    // A fresh request made then would be answered a frame later, so a caption already there must
    // come from the cache.
    for (int reload = 0; reload < 3; ++reload) {
        run->loadScene("race");
        run.frames(2);
        EXPECT_EQ(run->findComponent<BrivaneAdsUI>()->Name->text, "Orbit Rush");
    }
    // The scene has been loaded four times by now, and still one loader remains.
    EXPECT_EQ(run->findComponents<BrivaneAds>(true).size(), 1u);
    // The list is in the order of asking, so its front is the offer's request and the picture
    // downloads follow. Counting the front entry then shows that the reloads didn't ask again.
    EXPECT_EQ(web.asked().front(),
              "http://offers.test/api/startscreen/" + promo_testing::kBrivaneId + "/eng/");
    EXPECT_EQ(std::count(web.asked().begin(), web.asked().end(), web.asked().front()), 1);
}

TEST(AuthoredOffer, WithNoServiceConfiguredTheWindowStaysEmpty) {
    race_testing::RaceAssets assets;
    auto table = std::make_unique<platform::TableWebService>(promo_testing::configFor(""));
    platform::TableWebService& web = *table;
    PromoRun run(std::move(table));
    assets.loader.install(*run);
    acceptPrivacyPolicy(run);
    run->loadScene("race");
    // Table answers take single frames, so sixty leave ample time for an unwanted request to
    // appear in asked().
    run.frames(60);
    EXPECT_TRUE(web.asked().empty());
    auto* ui = run->findComponent<BrivaneAdsUI>();
    EXPECT_EQ(ui->Name->text, "");
    // activeSelf reads the object's own switch, so the picture is hidden by itself and not merely
    // through a closed parent.
    EXPECT_FALSE(ui->ButtonImage->gameObject().activeSelf());
    EXPECT_FALSE(ui->AD->gameObject().activeSelf());
    // The window still opens, with the authored picture, and closes from its link.
    testing_support::pressButton(run, "BrivaneAdsUI.Open");
    EXPECT_TRUE(ui->isOpen());
    EXPECT_EQ(ui->Image->sprite.name(), "logo");
    testing_support::pressButton(run, "BrivaneAdsUI.OnClick_BrivaneLink");
    EXPECT_FALSE(ui->isOpen());
    // With no link the button still closes the window, but nothing reaches the device.
    EXPECT_TRUE(run.device.openedUrls.empty());
}

}  // namespace
