// Web requests over libcurl against the local cross-promotion service in this process:
// answers, every way an answer or a picture fails, time-outs and size limits, and that a
// request ends only when the frame loop delivers it.

#include "platform/desktop/curl_web_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/net/web_config.h"
#include "platform/net/web_wait.h"
#include "promo_server.h"

namespace {

using promo::OfferAnswer;
using promo::PictureAnswer;
using web_testing::ends;

// The server records the path it is asked for, and TextAnswerArrivesWhole compares that record
// with this string character for character.
const std::string kOfferPath = "/api/startscreen/5f3c2a8e-7b41-4d0a-9c6e-2e8b1f4a7d93/eng/";

// Defaults to an answer and a picture that both work, so a test names only the part that should go
// wrong. The 2 seconds of slowness must stay above the 0.3 second time-out in FailsWithItsReason,
// or its Slow row would succeed; tests that need another delay overwrite the field before serving.
promo::PromoSettings settings(OfferAnswer offer = OfferAnswer::Offer,
                              PictureAnswer picture = PictureAnswer::Picture) {
    promo::PromoSettings s;
    s.offer = offer;
    s.picture = picture;
    s.picturePath = std::string(STARHOP_ASSETS_DIR) + "/art/logo.png";
    s.slowSeconds = 2;
    return s;
}

class CurlWeb : public ::testing::Test {
protected:
    // Replaces any earlier server. The address is known only after this returns, so url() must be
    // called afterwards.
    void serve(promo::PromoSettings s) {
        server_ = std::make_unique<promo::PromoServer>(std::move(s));
        std::string error;
        // Port 0 lets the system pick a free port, which keeps test programs running side by side
        // from colliding.
        ASSERT_TRUE(server_->start("127.0.0.1", 0, error)) << error;
    }
    std::string url(const std::string& path) const { return server_->baseUrl() + path; }

    std::unique_ptr<promo::PromoServer> server_;
    // Declared after server_ and so destroyed before it: the service goes away while the server it
    // talks to still exists.
    platform::CurlWebService web{platform::WebConfig{}};
};

TEST_F(CurlWeb, TextAnswerArrivesWhole) {
    serve(settings());
    auto request = web.getText(url(kOfferPath));
    ASSERT_TRUE(ends(web, *request));
    EXPECT_TRUE(request->succeeded()) << request->error();
    const auto offer = nlohmann::json::parse(request->text());
    EXPECT_EQ(offer["caption"], "Orbit Rush");
    EXPECT_EQ(offer["image"], url("/picture.png"));
    // Comparing the whole list also proves that a single request was made, without a retry.
    EXPECT_EQ(server_->offerPaths(), std::vector<std::string>{kOfferPath});
}

TEST_F(CurlWeb, RequestEndsOnlyWhenTheFrameLoopDeliversIt) {
    serve(settings());
    auto request = web.getText(url(kOfferPath));
    // The first callable does nothing, so this wait never delivers. It returns once the server has
    // seen the path while the service still counts the request as running.
    ASSERT_TRUE(web_testing::eventually(
        [] {}, [&] { return web.running() == 1 && !server_->offerPaths().empty(); }));
    // Long enough for the answer to be in, yet nothing changes until delivery.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(request->done());
    ASSERT_TRUE(ends(web, *request));
    // The count was 1 until delivery, so it follows the frame loop and not the transfer.
    EXPECT_EQ(web.running(), 0u);
}

struct TextFailure {
    const char* name;
    OfferAnswer answer;
    std::string error;  // the beginning of the error text
};

class CurlWebTextFailure : public CurlWeb, public ::testing::WithParamInterface<TextFailure> {};

TEST_P(CurlWebTextFailure, FailsWithItsReason) {
    serve(settings(GetParam().answer));
    // Only the Slow row depends on the time-out: 0.3 seconds run out well before the 2 seconds
    // that settings() gives the server.
    auto request = web.getText(url(kOfferPath), 0.3);
    ASSERT_TRUE(ends(web, *request));
    EXPECT_FALSE(request->succeeded());
    // Compares just as many characters as the row expects, because libcurl goes on after
    // "Operation timed out" with the elapsed time and byte counts.
    EXPECT_EQ(request->error().substr(0, GetParam().error.size()), GetParam().error)
        << request->error();
    // Holds for the Huge row too: whatever arrived before the limit must not be handed out as
    // text.
    EXPECT_TRUE(request->text().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CurlWebTextFailure,
    ::testing::Values(TextFailure{"ServerError", OfferAnswer::ServerError,
                                  "the server answered HTTP 500"},
                      TextFailure{"Huge", OfferAnswer::Huge, "the answer is larger than 1 MiB"},
                      TextFailure{"SlowPastItsTimeOut", OfferAnswer::Slow, "Operation timed out"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(CurlWeb, AnswersThatAreNoOfferStillArriveAsText) {
    // Judging the text is the game's part; the request only carries it.
    for (OfferAnswer answer :
         {OfferAnswer::NotJson, OfferAnswer::WrongShape, OfferAnswer::MissingKeys}) {
        // Each round gets a new server on a new port, so the address has to be built inside the
        // loop.
        serve(settings(answer));
        auto request = web.getText(url(kOfferPath));
        ASSERT_TRUE(ends(web, *request));
        EXPECT_TRUE(request->succeeded()) << request->error();
        EXPECT_FALSE(request->text().empty());
        server_->stop();
    }
}

TEST_F(CurlWeb, SlowAnswerWithoutATimeOutIsWaitedFor) {
    auto s = settings(OfferAnswer::Slow);
    // Still slow enough to be noticed, but short, since the test has to sit through the whole
    // delay.
    s.slowSeconds = 0.3;
    serve(s);
    auto request = web.getText(url(kOfferPath));
    ASSERT_TRUE(ends(web, *request));
    EXPECT_TRUE(request->succeeded()) << request->error();
}

TEST_F(CurlWeb, RefusedConnectionFails) {
    serve(settings());
    // Built while the server is up, because url() reads through server_, which is null after the
    // reset below.
    const std::string gone = url(kOfferPath);
    server_->stop();
    server_.reset();
    auto request = web.getText(gone);
    ASSERT_TRUE(ends(web, *request));
    EXPECT_FALSE(request->succeeded());
    // Looks for one word only, as the full wording differs between libcurl versions.
    EXPECT_NE(request->error().find("connect"), std::string::npos) << request->error();
}

TEST_F(CurlWeb, AddressesOtherThanTheWebNeverReachTheNetwork) {
    for (const char* address : {"file:///etc/passwd", "ftp://127.0.0.1/x", "", "gopher://x/"}) {
        auto request = web.getText(address);
        // A single delivery without waiting must be enough: the refusal is ready at once, yet
        // still reaches the request through the frame loop.
        web.deliverEnded();
        ASSERT_TRUE(request->done()) << address;
        // rfind with position 0 can match only at the start, so this checks a prefix.
        EXPECT_EQ(request->error().rfind("not an http or https address", 0), 0u) << address;
    }
}

TEST_F(CurlWeb, PictureBecomesASpriteOfItsWholeSize) {
    serve(settings());
    auto request = web.getPicture(url("/picture.png"));
    ASSERT_TRUE(ends(web, *request));
    ASSERT_TRUE(request->succeeded()) << request->error();
    const platform::Sprite sprite = request->picture();
    ASSERT_TRUE(sprite);
    // The size of art/logo.png itself; replacing that picture means changing both numbers.
    EXPECT_EQ(sprite.asset()->width, 512);
    EXPECT_EQ(sprite.asset()->height, 176);
    // The desktop backend reads it from its file.
    EXPECT_TRUE(std::filesystem::path(sprite.asset()->file).is_absolute());
    // Equal sizes show that the file was neither cut short nor encoded again on its way to disk.
    EXPECT_EQ(std::filesystem::file_size(sprite.asset()->file),
              std::filesystem::file_size(std::string(STARHOP_ASSETS_DIR) + "/art/logo.png"));
}

struct PictureFailure {
    const char* name;
    PictureAnswer answer;
    std::string error;
};

class CurlWebPictureFailure : public CurlWeb,
                              public ::testing::WithParamInterface<PictureFailure> {};

TEST_P(CurlWebPictureFailure, FailsWithoutASprite) {
    // The offer stays good, so a failure can come only from the picture.
    serve(settings(OfferAnswer::Offer, GetParam().answer));
    auto request = web.getPicture(url("/picture.png"));
    ASSERT_TRUE(ends(web, *request));
    EXPECT_FALSE(request->succeeded());
    EXPECT_FALSE(request->picture());
    EXPECT_EQ(request->error().substr(0, GetParam().error.size()), GetParam().error)
        << request->error();
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, CurlWebPictureFailure,
    ::testing::Values(
        PictureFailure{"NotAnImage", PictureAnswer::NotImage, "not a PNG or JPEG picture"},
        PictureFailure{"Corrupt", PictureAnswer::Corrupt, "a damaged PNG picture"},
        PictureFailure{"EnormousDimensions", PictureAnswer::Enormous,
                       "the picture is 20000x20000 pixels; at most 4096x4096"},
        PictureFailure{"Missing", PictureAnswer::Missing, "the server answered HTTP 404"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(CurlWeb, GoingAwayAbandonsARequestThatNeverEnds) {
    auto s = settings(OfferAnswer::Slow);
    // Far longer than the test should take: if the destructor waited for the transfer, the test
    // would visibly hang.
    s.slowSeconds = 60;
    serve(s);
    auto other = std::make_unique<platform::CurlWebService>(platform::WebConfig{});
    auto request = other->getText(url(kOfferPath));
    // Waits until the server has the request, so that the service is destroyed in the middle of a
    // transfer and not before it began.
    ASSERT_TRUE(web_testing::eventually([] {}, [&] { return !server_->offerPaths().empty(); }));
    other.reset();
    // The request outlives its service and may still be asked, but it stays unfinished because
    // nobody is left to deliver it.
    EXPECT_FALSE(request->done());
}

}  // namespace
