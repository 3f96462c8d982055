// The advertising identifiers: the game's own file has every identifier in its shape, and
// a file that is not so is refused with the file and the key named.

#include "platform/ads/ad_config.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/scene/assets.h"
#include "platform/scene/config_file_checks.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_fixture.h"

using platform::AdConfig;
using platform::Assets;
using platform::loadAdConfig;
using scene_testing::TempAssets;

namespace {

// Loads advertising identifiers from JSON and checks either the values that come out or the text
// of the refusal. kGood is a complete file, and most refusal cases are that file with one value
// changed, added or removed by JSON pointer, so that a single fault explains the message.
// refusal() hands such a text to the loader under the name ads.json and returns the message. The
// reading tests use a temporary asset folder or the game's own assets instead.
const char* const kGood = R"({
    "android": {
        "applicationId": "pub-1111222233334444~1234567890",
        "bannerUnitId": "pub-1111222233334444/0000000001",
        "interstitialUnitId": "pub-1111222233334444/0000000002",
        "rewardedUnitId": "pub-1111222233334444/0000000003",
        "reserveGameId": "1234567"
    },
    "ios": {
        "applicationId": "pub-5555666677778888~0987654321",
        "bannerUnitId": "pub-5555666677778888/0000000004",
        "interstitialUnitId": "pub-5555666677778888/0000000005",
        "rewardedUnitId": "pub-5555666677778888/0000000006",
        "reserveGameId": "7654321"
    },
    "testDevices": ["00000000000000000000000000000001", "00000000000000000000000000000002",
                    "00000000000000000000000000000003", "00000000000000000000000000000004",
                    "00000000000000000000000000000005", "ABCDEF0123456789ABCDEF0123456789"]
})";

std::string refusal(const std::string& text) {
    return config_testing::refusalOf("ads.json", text, loadAdConfig);
}

// The good file with one value replaced, or gone, by its JSON pointer.
std::string withValue(const std::string& pointer, nlohmann::json value) {
    // kGood is a text and stays as it is, so a change made for one row cannot reach another.
    return config_testing::withValue(kGood, pointer, std::move(value));
}

// Takes the key out altogether, which is the case the "missing" messages report.
std::string without(const std::string& pointer) {
    return config_testing::without(kGood, pointer);
}

TEST(AdConfig, ReadsEveryIdentifierAsWritten) {
    // Declared before assets, which is rooted in its folder, so it is also destroyed after it.
    TempAssets files;
    files.write("ads.json", kGood);
    Assets assets(files.root());
    AdConfig config = loadAdConfig(assets);
    EXPECT_EQ(config.android.applicationId, "pub-1111222233334444~1234567890");
    EXPECT_EQ(config.android.bannerUnitId, "pub-1111222233334444/0000000001");
    EXPECT_EQ(config.android.interstitialUnitId, "pub-1111222233334444/0000000002");
    EXPECT_EQ(config.android.rewardedUnitId, "pub-1111222233334444/0000000003");
    EXPECT_EQ(config.android.reserveGameId, "1234567");
    EXPECT_EQ(config.ios.applicationId, "pub-5555666677778888~0987654321");
    EXPECT_EQ(config.ios.reserveGameId, "7654321");
    // Fatal, because index 5 below would lie outside a shorter list. That last device is the one
    // with letters in it.
    ASSERT_EQ(config.testDevices.size(), 6u);
    EXPECT_EQ(config.testDevices[5], "ABCDEF0123456789ABCDEF0123456789");
}

TEST(AdConfig, TheGamesOwnFileLoads) {
    Assets assets;
    AdConfig config = loadAdConfig(assets);
    EXPECT_EQ(config.testDevices.size(), 6u);
    // No identifier is spelled out here, so the game's file can change its values without touching
    // this test; the two platforms must only not share one application.
    EXPECT_NE(config.android.applicationId, config.ios.applicationId);
}

struct BadFile {
    std::string text;
    std::string error;
};

// The messages give the place as a path: nested keys are joined by a dot and list places stand in
// brackets counted from 0, so the pointer /testDevices/2 reads testDevices[2].
TEST(AdConfig, RefusesABadFileNamingTheFileAndTheKey) {
    // Shared by the rows with a misshapen unit. The interstitial one has 15 digits before the
    // slash and 11 after it, so its total length is right and only counting each side finds the
    // fault.
    const std::string unit = "expected a unit identifier pub-<16 digits>/<10 digits>, got ";
    // An application identifier has "~" where a unit has "/", so a well-formed unit is refused as
    // an application. A unit in the right shape is still refused when its part before the slash is
    // not the application's, as in the row that puts the android publisher into an ios unit. The
    // last row repeats device 0 at place 4, and the later place is the one named.
    const BadFile cases[] = {
        {"{", "assets/ads.json: not valid JSON: "},
        {"[]", "assets/ads.json: expected an object, got []"},
        {without("/ios"), "assets/ads.json: ios: missing"},
        {withValue("/extra", 1), "assets/ads.json: extra: unknown key"},
        {without("/android/rewardedUnitId"), "assets/ads.json: android.rewardedUnitId: missing"},
        {withValue("/ios/colour", "red"), "assets/ads.json: ios.colour: unknown key"},
        {withValue("/android", "x"),
         R"(assets/ads.json: android: expected an object of identifiers, got "x")"},
        {withValue("/android/applicationId", 7),
         "assets/ads.json: android.applicationId: expected a text, got 7"},
        {withValue("/android/applicationId", "pub-1111222233334444/1234567890"),
         "assets/ads.json: android.applicationId: expected an application identifier "
         R"(pub-<16 digits>~<10 digits>, got "pub-1111222233334444/1234567890")"},
        {withValue("/ios/bannerUnitId", "banner"),
         "assets/ads.json: ios.bannerUnitId: " + unit + R"("banner")"},
        {withValue("/ios/interstitialUnitId", "pub-555566667777888/00000000050"),
         "assets/ads.json: ios.interstitialUnitId: " + unit +
             R"("pub-555566667777888/00000000050")"},
        {withValue("/ios/rewardedUnitId", "pub-1111222233334444/0000000006"),
         R"(assets/ads.json: ios.rewardedUnitId: the unit belongs to "pub-1111222233334444", )"
         R"(not to the application's "pub-5555666677778888")"},
        {withValue("/android/reserveGameId", "123456"),
         R"(assets/ads.json: android.reserveGameId: expected a game identifier of seven digits, got "123456")"},
        {withValue("/ios/reserveGameId", "123456a"),
         R"(assets/ads.json: ios.reserveGameId: expected a game identifier of seven digits, got "123456a")"},
        {withValue("/testDevices", nlohmann::json::array({"00000000000000000000000000000001"})),
         "assets/ads.json: testDevices: expected an array of six test devices, got "
         R"(["00000000000000000000000000000001"])"},
        {withValue("/testDevices/2", "0000000000000000000000000000000a"),
         "assets/ads.json: testDevices[2]: expected 32 upper-case hexadecimal digits, got "
         R"("0000000000000000000000000000000a")"},
        {withValue("/testDevices/3", "0000000000000000000000000000001"),
         "assets/ads.json: testDevices[3]: expected 32 upper-case hexadecimal digits, got "
         R"("0000000000000000000000000000001")"},
        {withValue("/testDevices/4", "00000000000000000000000000000001"),
         R"(assets/ads.json: testDevices[4]: the test device "00000000000000000000000000000001" )"
         "is listed twice"},
    };
    for (const BadFile& c : cases) {
        std::string got = refusal(c.text);
        // Only the beginning is compared, since the JSON library's own words follow "not valid
        // JSON: ". A message shorter than the expected one is returned whole by substr and so does
        // not match.
        EXPECT_EQ(got.substr(0, c.error.size()), c.error) << c.text;
    }
}

TEST(AdConfig, RefusesAMissingFile) {
    TempAssets files;
    Assets assets(files.root());
    // Checks two things at once: the inner catch compares the text, the macro around it the type.
    EXPECT_THROW(
        {
            try {
                loadAdConfig(assets);
            } catch (const platform::SceneError& error) {
                EXPECT_STREQ(error.what(),
                             "assets/ads.json: the file is missing or cannot be read");
                // Passes the error on to EXPECT_THROW, which would otherwise report that nothing
                // was thrown.
                throw;
            }
        },
        platform::SceneError);
}

}  // namespace
