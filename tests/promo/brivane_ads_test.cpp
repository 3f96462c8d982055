// The start-screen offer with a web service that answers from a table: the request path by
// language, the class-wide cache across scene reloads, the offer's caption, picture and
// link, the pulse, and each failure, after which the game goes on without the offer.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/headless/table_web_service.h"
#include "platform/net/pictures.h"
#include "platform/sdl/picture.h"
#include "promo/promo_run.h"

namespace {

using promo_testing::kBrivaneId;
using promo_testing::OfferScene;
using promo_testing::PromoRun;
using starhop::BrivaneAds;
using starhop::BrivaneAdsUI;

const std::string kBase = "http://offers.test";
// Built from kBase, which has to stand above it, since the constants of one file are initialised
// from top to bottom. It's the address that an English device asks for.
const std::string kOffer = kBase + "/api/startscreen/" + kBrivaneId + "/eng/";
const std::string kPicture = kBase + "/picture.png";
// A store link rather than a web one, so the ordinary tests also show that the market scheme gets
// through.
const std::string kLink = "market://details?id=com.starhop.orbitrush";

// The same arguments give the same text, because the library writes the keys in a fixed order. The
// cache test relies on this when it compares the cached answer with a second call of offer().
std::string offer(const std::string& caption = "Orbit Rush", const std::string& url = kLink,
                  const std::string& image = kPicture) {
    return nlohmann::json{{"caption", caption}, {"url", url}, {"image", image}}.dump();
}

class Offer : public ::testing::Test {
protected:
    // Language and address are constructor arguments because the service and the run take them
    // when they are made. The derived fixtures pass their own values here.
    explicit Offer(std::string language = "English", std::string base = kBase) {
        auto table =
            std::make_unique<platform::TableWebService>(promo_testing::configFor(std::move(base)));
        // Pictures are decoded as the window's would be.
        table->decodePicturesWith(platform::sdl::pictureDecodeError);
        // The pointer must be taken before the move below, which leaves table null.
        web = table.get();
        run = std::make_unique<PromoRun>(std::move(table), std::move(language));
        // The picture is answered for each test of the fixture, but the offer isn't: a test sets
        // kOffer itself, before the first frame that asks for it.
        web->answer(kPicture, web_testing::logoBytes());
    }

    // Looks at what the player sees: caption, button picture and marker. The link isn't part of
    // it, so tests that care check URL themselves.
    bool nothingShown(const OfferScene& scene) const {
        return scene.name->text.empty() && !scene.buttonImage->gameObject().activeSelf() &&
               !scene.marker->gameObject().activeSelf();
    }
    // Both the button and the window must hold the authored sprite. Checking only the button would
    // miss a window left with another picture.
    bool scenePictureShownWithMarker(const OfferScene& scene) const {
        const platform::Sprite authored(&promo_testing::scenePictureAsset());
        return scene.buttonImage->gameObject().activeSelf() &&
               scene.marker->gameObject().activeSelf() && scene.buttonImage->sprite == authored &&
               scene.image->sprite == authored;
    }
    // Counts exact matches of the whole address. std::count gives a signed number, and the cast
    // lets it be compared with literals such as 1u.
    std::size_t asked(const std::string& url) const {
        return static_cast<std::size_t>(std::count(web->asked().begin(), web->asked().end(), url));
    }

    // Not owned: the service belongs to run and goes away with it.
    platform::TableWebService* web;
    std::unique_ptr<PromoRun> run;
};

TEST_F(Offer, ShowsCaptionAndPictureAndOpensTheLink) {
    web->answer(kOffer, offer());
    OfferScene scene = run->start();
    // Each answer comes a frame after its request: the offer in the second frame, its
    // picture in the third.
    run->frames(1);
    EXPECT_TRUE(nothingShown(scene));
    run->frames(1);
    EXPECT_EQ(scene.name->text, "Orbit Rush");
    EXPECT_FALSE(scene.buttonImage->gameObject().activeSelf());
    run->frames(1);
    ASSERT_TRUE(scene.buttonImage->gameObject().activeSelf());
    EXPECT_TRUE(scene.marker->gameObject().activeSelf());
    const platform::Sprite picture = scene.buttonImage->sprite;
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture.asset()->width, 512);
    EXPECT_EQ(picture.asset()->height, 176);
    EXPECT_NE(picture, platform::Sprite(&promo_testing::scenePictureAsset()));
    // One download serves both places, the button on the start screen and the window behind it.
    EXPECT_EQ(scene.image->sprite, picture);
    EXPECT_EQ(scene.window->URL, kLink);

    scene.window->Open();
    // An ASSERT, because the later check that the window has closed means nothing if it never
    // opened.
    ASSERT_TRUE(scene.window->isOpen());
    scene.window->OnClick_BrivaneLink();
    EXPECT_EQ(run->device.openedUrls, std::vector<std::string>{kLink});
    EXPECT_FALSE(scene.window->isOpen());
    // An open window halts scaled time, so closing it through the link has to set the scale back
    // to 1, or the game would stay paused.
    EXPECT_FLOAT_EQ(run->engine->timeScale(), 1);
    EXPECT_TRUE(run->logged().empty()) << testing::PrintToString(run->logged());
}

// device is the language that the device reports and path the end of the request path expected for
// it.
struct Language {
    const char* device;
    const char* path;
};

class OfferLanguage : public Offer, public ::testing::WithParamInterface<Language> {
protected:
    // GetParam() can be used this early because GoogleTest sets the parameter before it constructs
    // the fixture.
    OfferLanguage() : Offer(GetParam().device) {}
};

// No answer is set for the offer here, since only the request matters. Comparing the whole list
// also shows that there was just one. The second check asks the static function for the same path
// without a run.
TEST_P(OfferLanguage, AsksForTheRussianOfferOnlyOnARussianDevice) {
    run->start();
    run->frames(2);
    EXPECT_EQ(web->asked(),
              std::vector<std::string>{kBase + "/api/startscreen/" + kBrivaneId + GetParam().path});
    EXPECT_EQ(BrivaneAds::RequestPath(kBrivaneId, GetParam().device),
              "/api/startscreen/" + kBrivaneId + GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(Devices, OfferLanguage,
                         ::testing::Values(Language{"Russian", "/rus/"},
                                           Language{"English", "/eng/"},
                                           Language{"Ukrainian", "/eng/"},
                                           Language{"ChineseSimplified", "/eng/"},
                                           Language{"Unknown", "/eng/"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.device); });

TEST_F(Offer, IdentifierOfTheSceneDataGoesBeforeTheConfiguredOne) {
    const std::string own = "00000000-1111-2222-3333-444444444444";
    // This replaces the run's own scene, so the test loads scene 0 itself instead of calling
    // start(). The identifier is set while the scene is built, before the loader's first frame
    // makes the request. The builder refers to own, which outlives its use here.
    run->engine->setScenes({"start"}, [&](platform::Engine& e, int, const std::string&) {
        promo_testing::buildOfferScene(e).loader->BrivaneId = own;
    });
    run->engine->loadScene(0);
    run->frames(1);
    EXPECT_EQ(web->asked(), std::vector<std::string>{kBase + "/api/startscreen/" + own + "/eng/"});
}

TEST_F(Offer, AnswerArrivingWhileTheWindowWaitsIsShownAtTheNextFrame) {
    // The request stays pending until answer() is called for the same address, so the test decides
    // the frame in which the offer arrives.
    web->holdBack(kOffer);
    OfferScene scene = run->start();
    run->frames(30);
    EXPECT_TRUE(nothingShown(scene));
    web->answer(kOffer, offer());
    run->frames(1);
    EXPECT_EQ(scene.name->text, "Orbit Rush");
}

TEST_F(Offer, CachedOfferFillsTheWindowOfAReloadedSceneInItsFirstFrame) {
    web->answer(kOffer, offer());
    run->start();
    run->frames(5);
    // The cache keeps the answer's raw text, not the parsed offer. Each new window can therefore
    // read it afresh.
    ASSERT_EQ(BrivaneAdsUI::dataWWW.get(), offer());
    for (int reload = 0; reload < 3; ++reload) {
        // The load takes effect at the end of a frame; the new window starts in the next.
        run->engine->loadScene(0);
        run->frames(2);
        // Taken again after each reload, because the pointers of the earlier scene belong to
        // objects that the load has replaced.
        OfferScene scene = run->latest;
        EXPECT_EQ(scene.name->text, "Orbit Rush");
        EXPECT_EQ(scene.window->URL, kLink);
        // The caption comes from the cache at once, but the picture is downloaded again and needs
        // one more frame.
        run->frames(1);
        EXPECT_TRUE(scene.buttonImage->gameObject().activeSelf());
    }
    // One loader for the run, asking once; each window downloads its own picture.
    EXPECT_EQ(run->engine->findComponents<BrivaneAds>(true).size(), 1u);
    EXPECT_EQ(asked(kOffer), 1u);
    // One download for the first window and one for each of the three reloads: 1 + 3 = 4.
    EXPECT_EQ(asked(kPicture), 4u);
}

TEST_F(Offer, FailedRequestIsLoggedAndNeverRepeated) {
    web->fail(kOffer, "Failed to connect to offers.test port 80: Connection refused");
    OfferScene scene = run->start();
    run->frames(5);
    EXPECT_TRUE(nothingShown(scene));
    // After the failure the cache holds an empty text. The reloads below show that this doesn't
    // set off another request.
    EXPECT_EQ(BrivaneAdsUI::dataWWW.get(), "");
    EXPECT_EQ(run->logged(),
              std::vector<std::string>{
                  "WWW Error: Failed to connect to offers.test port 80: Connection refused"});
    for (int reload = 0; reload < 3; ++reload) {
        run->engine->loadScene(0);
        // Ten frames are more than a request and its answer take, so a repeated one would show in
        // asked().
        run->frames(10);
        EXPECT_TRUE(nothingShown(run->latest));
    }
    EXPECT_EQ(web->asked(), std::vector<std::string>{kOffer});
}

TEST_F(Offer, HugeAnswerFailsAsARequestError) {
    // 2 << 20 is 2,097,152 characters, twice the limit of 1 MiB, so the answer is refused for its
    // size although it is valid JSON.
    web->answer(kOffer, offer(std::string(2 << 20, 'x')));
    OfferScene scene = run->start();
    run->frames(5);
    EXPECT_TRUE(nothingShown(scene));
    EXPECT_EQ(run->logged(),
              std::vector<std::string>{"WWW Error: the answer is larger than 1 MiB"});
}

TEST_F(Offer, AnswerThatIsNotJsonShowsNothing) {
    web->answer(kOffer, "<html>Offers are resting today.</html>");
    OfferScene scene = run->start();
    run->frames(30);
    EXPECT_TRUE(nothingShown(scene));
    // No value at all, which differs from an empty link: parsing stopped before any key was read,
    // so no picture was asked for either.
    EXPECT_EQ(scene.window->URL, std::nullopt);
    EXPECT_EQ(asked(kPicture), 0u);
    EXPECT_EQ(run->logged(),
              std::vector<std::string>{"cross-promotion: the offer is not JSON; nothing is shown"});
}

// name becomes the end of the test's name, where GoogleTest takes only letters, digits and
// underscores.
struct Shape {
    const char* name;
    std::string answer;
    std::string caption;       // shown
    std::string pictureError;  // logged after "WWW Error: "
};

class OfferShape : public Offer, public ::testing::WithParamInterface<Shape> {};

// A JSON answer without the offer's keys fills in what it has; the missing picture fails
// as a download does, and leaves the authored one with the marker.
TEST_P(OfferShape, FillsInWhatItHasAndKeepsTheAuthoredPicture) {
    web->answer(kOffer, GetParam().answer);
    OfferScene scene = run->start();
    run->frames(10);
    EXPECT_EQ(scene.name->text, GetParam().caption);
    EXPECT_EQ(scene.window->URL, std::nullopt);
    EXPECT_TRUE(scenePictureShownWithMarker(scene));
    // The whole log is compared, so a key that is missing or of another type must not add a line
    // of its own. The picture's failure is the one thing reported.
    EXPECT_EQ(run->logged(), std::vector<std::string>{"WWW Error: " + GetParam().pictureError});

    scene.window->Open();
    scene.window->OnClick_BrivaneLink();
    EXPECT_TRUE(run->device.openedUrls.empty());
    EXPECT_FALSE(scene.window->isOpen());
}

// The quotes enclose the address as it was read. A missing image key, or one that isn't text,
// leaves nothing between them.
const std::string kNoAddress = "not an http or https address: \"\"";

INSTANTIATE_TEST_SUITE_P(
    Answers, OfferShape,
    ::testing::Values(
        Shape{"AnArray", R"(["caption", "url", "image"])", "", kNoAddress},
        Shape{"AText", R"("Orbit Rush")", "", kNoAddress},
        Shape{"OnlyTheCaption", R"({"caption": "Orbit Rush"})", "Orbit Rush", kNoAddress},
        Shape{"KeysOfOtherTypes", R"({"caption": 5, "url": ["x"], "image": null})", "", kNoAddress},
        Shape{"APictureOffTheWeb", R"({"caption": "Orbit Rush", "image": "file:///etc/passwd"})",
              "Orbit Rush", "not an http or https address: \"file:///etc/passwd\""}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A caption is a line or two of the start screen, whatever the answer holds.
TEST_F(Offer, CaptionIsCutToItsFirst200Characters) {
    std::string caption;
    // The pair is two characters but three bytes in UTF-8, so the caption has 200,000 characters
    // in 300,000 bytes. That stays below the 1 MiB limit, and the answer arrives whole.
    for (int i = 0; i < 100000; ++i)
        caption += "Жa";
    web->answer(kOffer, offer(caption));
    OfferScene scene = run->start();
    run->frames(10);
    std::string shown;
    // 100 pairs are 200 characters, or 300 bytes. A cut that counted bytes would end after 200 of
    // them, at the 133rd character, and fail here.
    for (int i = 0; i < 100; ++i)
        shown += "Жa";
    EXPECT_EQ(scene.name->text, shown);
    // The rest of the offer is read as it stands.
    EXPECT_EQ(scene.window->URL, kLink);
    EXPECT_TRUE(scene.buttonImage->sprite);
}

// error is the beginning of the message after "WWW Error: ", because some messages go on with
// details.
struct BadPicture {
    const char* name;
    std::string bytes;
    std::string error;
};

class OfferPicture : public Offer, public ::testing::WithParamInterface<BadPicture> {};

TEST_P(OfferPicture, FailedDownloadLeavesTheAuthoredPictureWithTheMarker) {
    web->answer(kOffer, offer());
    // Takes the place of the good picture that the fixture set for this address, and must come
    // before the first frame.
    web->answer(kPicture, GetParam().bytes);
    OfferScene scene = run->start();
    run->frames(10);
    EXPECT_EQ(scene.name->text, "Orbit Rush");
    EXPECT_TRUE(scenePictureShownWithMarker(scene));
    // An ASSERT, since the next line reads entry 0 and an empty log has none.
    ASSERT_EQ(run->logged().size(), 1u);
    // rfind with position 0 looks only at the start of the text, so a result of 0 means that the
    // line begins this way.
    EXPECT_EQ(run->logged()[0].rfind("WWW Error: " + GetParam().error, 0), 0u) << run->logged()[0];
    // The link still works.
    scene.window->OnClick_BrivaneLink();
    EXPECT_EQ(run->device.openedUrls, std::vector<std::string>{kLink});
}

// The cases fail at different stages: no known format, a file cut off after 600 bytes, a picture
// whose pixels can't be decoded, dimensions of 20000 by 20000, and a size one byte above 8 MiB, (8
// << 20) + 1 = 8,388,609. Each has its own message, so the log tells which check refused the
// picture.
INSTANTIATE_TEST_SUITE_P(
    Downloads, OfferPicture,
    ::testing::Values(
        BadPicture{"NotAnImage", "This is no picture at all.", "not a PNG or JPEG picture"},
        BadPicture{"Corrupt", web_testing::logoBytes().substr(0, 600), "a damaged PNG picture"},
        BadPicture{"PixelsThatDoNotDecode", web_testing::png(64, 64),
                   "the PNG picture cannot be decoded: "},
        BadPicture{"EnormousDimensions", web_testing::png(20000, 20000),
                   "the picture is 20000x20000 pixels"},
        BadPicture{"TooLarge", std::string((8 << 20) + 1, '\x89'),
                   "the answer is larger than 8 MiB"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(Offer, PictureRequestErrorIsLoggedWithItsText) {
    web->answer(kOffer, offer());
    // Here the request itself fails and there are no bytes to examine. The service's text must
    // reach the log unchanged.
    web->fail(kPicture, "the server answered HTTP 404");
    OfferScene scene = run->start();
    run->frames(10);
    EXPECT_TRUE(scenePictureShownWithMarker(scene));
    EXPECT_EQ(run->logged(), std::vector<std::string>{"WWW Error: the server answered HTTP 404"});
}

// opened says whether the device is expected to receive the link.
struct OfferedLink {
    const char* url;
    bool opened;
};

TEST_F(Offer, OpensOnlyWebAndStoreLinksOfAnAnswer) {
    const OfferedLink cases[] = {
        {"https://offers.example/orbit-rush", true},
        {"http://offers.example/orbit-rush", true},
        {"market://details?id=com.starhop.orbitrush", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://details#Intent;end", false},
        {"", false},
    };
    // Keeps the loader's own request pending, so that no answer or failure overwrites what the
    // loop puts into the cache.
    web->holdBack(kOffer);
    run->start();
    for (const OfferedLink& c : cases) {
        // Written straight into the class-wide cache. The window of the scene loaded next reads it
        // when it starts, so each case needs a reload but no request.
        BrivaneAdsUI::dataWWW = offer("Orbit Rush", c.url);
        run->engine->loadScene(0);
        run->frames(2);
        // The device outlives the reloads, so links opened in earlier cases must be cleared before
        // this one is counted.
        run->device.openedUrls.clear();
        run->latest.window->Open();
        run->latest.window->OnClick_BrivaneLink();
        EXPECT_EQ(run->device.openedUrls.size(), c.opened ? 1u : 0u) << c.url;
        // The window closes whether or not the link was opened, so a refused link can't trap the
        // player in it.
        EXPECT_FALSE(run->latest.window->isOpen()) << c.url;
        if (!c.opened) {
            // The log grows over the cases, so only its last line belongs to this one.
            EXPECT_EQ(run->logged().back().rfind("links: not opening", 0), 0u) << c.url;
        }
    }
}

TEST_F(Offer, WithoutAnOfferTheLinkButtonOnlyCloses) {
    web->holdBack(kOffer);
    OfferScene scene = run->start();
    run->frames(2);
    scene.window->Open();
    scene.window->OnClick_BrivaneLink();
    EXPECT_TRUE(run->device.openedUrls.empty());
    EXPECT_FALSE(scene.window->isOpen());
    // With no link there is nothing to open, and so no event is traced.
    EXPECT_TRUE(run->trace.events("open_url").empty());
}

TEST_F(Offer, PicturePulsesWithScaledTimeAndRestsWhilePaused) {
    web->answer(kOffer, offer());
    OfferScene scene = run->start();
    // The curve runs from 0.5 at phase 0 to 1.5 at phase 1.
    auto scale = [&] { return scene.buttonImage->transform().localScale(); };
    // Seconds, which equal the phase at the scene's default speed. The scale is 0.5 plus the phase
    // on the way up, 0.75 at 0.25 s, and falls back after 1 s: at 1.5 s it is 1.0 again, and at 2
    // s the next pulse starts from 0.5.
    const double phaseAt[] = {0.25, 0.5, 1.0, 1.5, 2.0, 2.25};
    const float expected[] = {0.75f, 1.0f, 1.5f, 1.0f, 0.5f, 0.75f};
    int frame = 0;
    for (std::size_t i = 0; i < std::size(phaseAt); ++i) {
        // frame carries over from one entry to the next, so only the difference is run. At 60
        // frames a second the entries end at frames 15, 30, 60, 90, 120 and 135.
        while (frame < std::lround(phaseAt[i] * 60)) {
            run->frames(1);
            ++frame;
        }
        EXPECT_NEAR(scale().x, expected[i], 1e-3) << "at " << phaseAt[i] << " s";
        // The picture must grow evenly on all three axes, or it would be distorted.
        EXPECT_FLOAT_EQ(scale().y, scale().x);
        EXPECT_FLOAT_EQ(scale().z, scale().x);
    }
    scene.window->Open();
    const float paused = scale().x;
    // 45 frames are three quarters of a second. Without the pause the phase would go from 2.25 to
    // 3.0 and the scale from 0.75 to 1.5, so a pulse that kept running couldn't pass unseen.
    run->frames(45);
    EXPECT_FLOAT_EQ(scale().x, paused);
}

TEST_F(Offer, PulseRateFollowsScaleSpeed) {
    web->answer(kOffer, offer());
    OfferScene scene = run->start();
    // Set before the first frame, so the whole pulse runs at this speed. The phase is time times
    // speed: 0.25 s gives 0.5 and a scale of 1.0, and 1 s gives 2.0, where the curve is back at
    // 0.5.
    scene.window->scaleSpeed = 2;
    run->frames(15);  // a quarter second: half way up
    EXPECT_NEAR(scene.buttonImage->transform().localScale().x, 1.0f, 1e-3);
    run->frames(45);  // a second: one whole pulse, back at the start
    EXPECT_NEAR(scene.buttonImage->transform().localScale().x, 0.5f, 1e-3);
}

// Changes only the address that the service is configured with. The service itself is still there
// and can report what it was asked.
class UnconfiguredOffer : public Offer {
protected:
    UnconfiguredOffer() : Offer("English", "") {}
};

TEST_F(UnconfiguredOffer, AsksForNothingAndShowsNothing) {
    OfferScene scene = run->start();
    run->frames(30);
    EXPECT_TRUE(web->asked().empty());
    EXPECT_TRUE(nothingShown(scene));
    // One line for thirty frames: the loader reports the missing configuration once and not in
    // each frame.
    EXPECT_EQ(run->logged(),
              std::vector<std::string>{
                  "cross-promotion: no offer service is configured; no offer is asked for"});
}

// Doesn't use the fixture, which always makes a table service. A run with no service at all must
// end with the same log line as one whose service has no address.
TEST(OfferWithoutWebService, AsksForNothingAndShowsNothing) {
    PromoRun run(nullptr);
    OfferScene scene = run.start();
    run.frames(30);
    EXPECT_TRUE(scene.name->text.empty());
    EXPECT_FALSE(scene.buttonImage->gameObject().activeSelf());
    EXPECT_EQ(run.logged(),
              std::vector<std::string>{
                  "cross-promotion: no offer service is configured; no offer is asked for"});
}

}  // namespace
