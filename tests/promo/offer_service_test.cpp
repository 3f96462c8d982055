// The offer against the local cross-promotion service, over the network as the game runs:
// every way in which the service's answer or its picture fails leaves the game running
// with the window as the offer's failure handling says.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/desktop/curl_web_service.h"
#include "promo/promo_run.h"
#include "promo_server.h"

namespace {

using promo::OfferAnswer;
using promo::PictureAnswer;
using promo_testing::OfferScene;
using promo_testing::PromoRun;

// The marker has no value of its own, because it is expected exactly when a picture is shown,
// whichever picture that is.
enum class Shown {
    Nothing,            // no caption, neither picture nor marker
    AuthoredPicture,    // the caption as answered, the scene's picture with the marker
    DownloadedPicture,  // the caption and the offer's own picture with the marker
};

// The cases are written as plain lists of values, so the order of these fields matters. answer and
// picture tell the server what to do, and the other fields after name say what the game should
// show and log.
struct Case {
    const char* name;
    OfferAnswer answer;
    PictureAnswer picture;
    Shown shown;
    std::string caption;
    std::string logged;  // the beginning of the one developer-log line, or empty for none
};

class OfferService : public ::testing::TestWithParam<Case> {
protected:
    // Returns void because ASSERT_TRUE can only be used in such a function. Of the case it reads
    // only answer and picture.
    void serve(const Case& c, bool running = true) {
        promo::PromoSettings settings;
        settings.offer = c.answer;
        settings.picture = c.picture;
        settings.picturePath = std::string(STARHOP_ASSETS_DIR) + "/art/logo.png";
        settings.slowSeconds = 0.3;
        server = std::make_unique<promo::PromoServer>(settings);
        std::string error;
        ASSERT_TRUE(server->start("127.0.0.1", 0, error)) << error;
        // Read before the server may be stopped. With running false, the run gets an address that
        // was just in use but where nothing listens any more, which makes the connection fail as
        // refused.
        base = server->baseUrl();
        if (!running)
            server->stop();
        run = std::make_unique<PromoRun>(
            std::make_unique<platform::CurlWebService>(promo_testing::configFor(base)));
    }

    // Members are destroyed in reverse order, so the run and its web service go before the server
    // they talk to.
    std::unique_ptr<promo::PromoServer> server;
    std::string base;
    std::unique_ptr<PromoRun> run;
};

TEST_P(OfferService, EndsAsTheFailureHandlingSays) {
    const Case& c = GetParam();
    serve(c);
    OfferScene scene = run->start();
    // Settled: a line was logged, or the picture came.
    ASSERT_TRUE(run->framesUntil([&] {
        return !run->logged().empty() ||
               (run->engine->clock().frame > 0 && scene.buttonImage->gameObject().activeSelf());
    }));
    // Further frames after settling, so that a second log line, a late change of the picture or a
    // repeated request would be caught below.
    run->frames(30);

    EXPECT_EQ(scene.name->text, c.caption);
    const bool pictureShown = scene.buttonImage->gameObject().activeSelf();
    EXPECT_EQ(pictureShown, c.shown != Shown::Nothing);
    // Compares the marker with the picture's state as found, so the two must agree even when the
    // check above has failed.
    EXPECT_EQ(scene.marker->gameObject().activeSelf(), pictureShown);
    const platform::Sprite authored(&promo_testing::scenePictureAsset());
    if (c.shown == Shown::AuthoredPicture) {
        EXPECT_EQ(scene.buttonImage->sprite, authored);
    }
    if (c.shown == Shown::DownloadedPicture) {
        EXPECT_NE(scene.buttonImage->sprite, authored);
        // The downloaded picture must be in the window as well as on the button.
        EXPECT_EQ(scene.image->sprite, scene.buttonImage->sprite);
    }
    const auto lines = run->logged();
    if (c.logged.empty()) {
        EXPECT_TRUE(lines.empty()) << testing::PrintToString(lines);
    } else {
        // Exactly one line is required before lines[0] is read. With none, the index would be out
        // of range.
        ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
        // Only as many characters as the case gives are compared, since a message may go on with
        // details.
        EXPECT_EQ(lines[0].substr(0, c.logged.size()), c.logged) << lines[0];
    }
    // Never asked again.
    EXPECT_EQ(server->offerPaths().size(), 1u);
}

// In the first seven cases the offer's answer varies and the picture is good. In the last four the
// offer is good and the picture fails, so the caption is shown in all of those. Slow expects the
// same as Offer, because a late answer is still used.
INSTANTIATE_TEST_SUITE_P(
    Answers, OfferService,
    ::testing::Values(
        Case{"Offer", OfferAnswer::Offer, PictureAnswer::Picture, Shown::DownloadedPicture,
             "Orbit Rush", ""},
        Case{"NotJson", OfferAnswer::NotJson, PictureAnswer::Picture, Shown::Nothing, "",
             "cross-promotion: the offer is not JSON; nothing is shown"},
        Case{"WrongShape", OfferAnswer::WrongShape, PictureAnswer::Picture, Shown::AuthoredPicture,
             "", "WWW Error: not an http or https address: \"\""},
        Case{"MissingKeys", OfferAnswer::MissingKeys, PictureAnswer::Picture,
             Shown::AuthoredPicture, "Orbit Rush", "WWW Error: not an http or https address: \"\""},
        Case{"Huge", OfferAnswer::Huge, PictureAnswer::Picture, Shown::Nothing, "",
             "WWW Error: the answer is larger than 1 MiB"},
        Case{"Slow", OfferAnswer::Slow, PictureAnswer::Picture, Shown::DownloadedPicture,
             "Orbit Rush", ""},
        Case{"ServerError", OfferAnswer::ServerError, PictureAnswer::Picture, Shown::Nothing, "",
             "WWW Error: the server answered HTTP 500"},
        Case{"PictureNotAnImage", OfferAnswer::Offer, PictureAnswer::NotImage,
             Shown::AuthoredPicture, "Orbit Rush", "WWW Error: not a PNG or JPEG picture"},
        Case{"PictureCorrupt", OfferAnswer::Offer, PictureAnswer::Corrupt, Shown::AuthoredPicture,
             "Orbit Rush", "WWW Error: a damaged PNG picture"},
        Case{"PictureOfEnormousDimensions", OfferAnswer::Offer, PictureAnswer::Enormous,
             Shown::AuthoredPicture, "Orbit Rush", "WWW Error: the picture is 20000x20000 pixels"},
        Case{"PictureMissing", OfferAnswer::Offer, PictureAnswer::Missing, Shown::AuthoredPicture,
             "Orbit Rush", "WWW Error: the server answered HTTP 404"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// TEST_F can use this fixture although it is made for parameters, as long as neither the test nor
// the fixture calls GetParam(), which has no value here.
TEST_F(OfferService, SlowAnswerLeavesTheGameRunningWithTheWindowEmpty) {
    serve({"Slow", OfferAnswer::Slow, PictureAnswer::Picture, Shown::DownloadedPicture, "", ""});
    OfferScene scene = run->start();
    // Waits until the server has received the request. Otherwise the frames below might run before
    // there was anything to wait for.
    ASSERT_TRUE(run->framesUntil([&] { return !server->offerPaths().empty(); }));
    // The request has no time-out of its own: the frames go on meanwhile, the window empty.
    const auto before = run->engine->clock().frame;
    // This count and slowSeconds belong together: the answer must still be on its way when the 120
    // frames are over. Change one only with the other in mind.
    run->frames(120);
    EXPECT_EQ(run->engine->clock().frame, before + 120);
    EXPECT_TRUE(scene.name->text.empty());
    EXPECT_FALSE(scene.buttonImage->gameObject().activeSelf());
    // Shows that the window was empty because of the delay, and that the late answer isn't lost.
    ASSERT_TRUE(run->framesUntil([&] { return scene.name->text == "Orbit Rush"; }));
}

TEST_F(OfferService, RefusedConnectionIsLoggedAndTheWindowStaysEmpty) {
    // The last argument stops the server before the run is made. The answers named here are
    // therefore not given.
    serve({"Refused", OfferAnswer::Offer, PictureAnswer::Picture, Shown::Nothing, "", ""}, false);
    OfferScene scene = run->start();
    ASSERT_TRUE(run->framesUntil([&] { return !run->logged().empty(); }));
    run->frames(30);
    EXPECT_TRUE(scene.name->text.empty());
    EXPECT_FALSE(scene.buttonImage->gameObject().activeSelf());
    EXPECT_FALSE(scene.marker->gameObject().activeSelf());
    ASSERT_EQ(run->logged().size(), 1u);
    // Only the beginning is compared, because the port was picked by the system and differs from
    // run to run.
    EXPECT_EQ(run->logged()[0].rfind("WWW Error: Failed to connect to 127.0.0.1", 0), 0u)
        << run->logged()[0];
}

}  // namespace
