// Where the maker's services are: the game's own file loads, assets without the file
// configure nothing, and a bad file is refused with the file and the key named.

#include "platform/net/web_config.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/scene/assets.h"
#include "platform/scene/config_file_checks.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_fixture.h"

namespace {

using platform::Assets;
using platform::loadWebConfig;
using scene_testing::TempAssets;

// The valid file that the bad cases start from, each with one thing changed, so a refusal can be
// put down to that change. The empty second privacy address is part of what is valid.
const char* const kGood = R"({
    "promoBaseUrl": "http://127.0.0.1:8080",
    "privacyUrls": ["https://policy.example/api/privacy/", ""],
    "BrivaneId": "5f3c2a8e-7b41-4d0a-9c6e-2e8b1f4a7d93"
})";

// The name given here is the one the messages are expected to carry, as assets/web.json.
std::string refusal(const std::string& text) {
    return config_testing::refusalOf("web.json", text, loadWebConfig);
}

// Takes a JSON pointer with its leading slash: "/privacyUrls/1" reaches into the array, and
// "/colour" adds a key that the file does not have.
std::string withValue(const std::string& pointer, nlohmann::json value) {
    return config_testing::withValue(kGood, pointer, std::move(value));
}

// Takes the bare key, unlike withValue, and adds the slash itself.
std::string without(const std::string& key) {
    return config_testing::without(kGood, "/" + key);
}

TEST(WebConfig, ReadsTheAddressesAsWritten) {
    TempAssets files;
    files.write("web.json", kGood);
    Assets assets(files.root());
    const platform::WebConfig config = loadWebConfig(assets);
    EXPECT_EQ(config.promoBaseUrl, "http://127.0.0.1:8080");
    // The trailing slash must survive loading, and the empty fallback below must stay empty rather
    // than be refused or filled in.
    EXPECT_EQ(config.privacyUrls[0], "https://policy.example/api/privacy/");
    EXPECT_EQ(config.privacyUrls[1], "");
    EXPECT_EQ(config.BrivaneId, "5f3c2a8e-7b41-4d0a-9c6e-2e8b1f4a7d93");
}

TEST(WebConfig, TheGamesOwnFileAsksForNoOfferUntilGivenAnAddress) {
    // Without a folder given, Assets reads the game's own files, so this test depends on the real
    // web.json: entering a promo address there makes it fail.
    Assets assets;
    const platform::WebConfig config = loadWebConfig(assets);
    EXPECT_EQ(config.promoBaseUrl, "");
    EXPECT_TRUE(platform::isBrivaneId(config.BrivaneId));
}

// The temporary folder stays empty. A missing file is no error and yields empty values, in
// contrast to a file that is there but lacks a key.
TEST(WebConfig, AssetsWithoutTheFileConfigureNothing) {
    TempAssets files;
    Assets assets(files.root());
    const platform::WebConfig config = loadWebConfig(assets);
    EXPECT_EQ(config.promoBaseUrl, "");
    EXPECT_EQ(config.BrivaneId, "");
}

struct BadFile {
    std::string text;
    std::string error;
};

TEST(WebConfig, RefusesABadFileNamingTheFileAndTheKey) {
    // Only the beginning of the message; the loader's text goes on after the last space.
    const std::string base = "expected an http or https address without a trailing / ";
    // The last two rows fail for different reasons. The GUID without its dashes has 32 characters,
    // whereas the path is padded to exactly 36, so checking the length alone would let it through.
    // The row with a single privacy address shows that the array must hold two, even if one is
    // empty.
    const BadFile cases[] = {
        {"{", "assets/web.json: not valid JSON: "},
        {"[]", "assets/web.json: expected an object, got []"},
        {without("BrivaneId"), "assets/web.json: BrivaneId: missing"},
        {withValue("/colour", "red"), "assets/web.json: colour: unknown key"},
        {withValue("/promoBaseUrl", 8080),
         "assets/web.json: promoBaseUrl: expected a text, got 8080"},
        {withValue("/promoBaseUrl", "http://127.0.0.1:8080/"),
         "assets/web.json: promoBaseUrl: " + base},
        {withValue("/promoBaseUrl", "ftp://127.0.0.1"), "assets/web.json: promoBaseUrl: " + base},
        {withValue("/promoBaseUrl", "http://exa mple"), "assets/web.json: promoBaseUrl: " + base},
        {withValue("/promoBaseUrl", "http://x?y=1"), "assets/web.json: promoBaseUrl: " + base},
        {withValue("/privacyUrls", nlohmann::json::array({""})),
         "assets/web.json: privacyUrls: expected an array of two addresses, main and fallback"},
        {withValue("/privacyUrls/1", "https://fallback.example/privacy_text.php"),
         "assets/web.json: privacyUrls[1]: expected an http or https address ending in /"},
        {withValue("/privacyUrls/0", "file:///etc/"),
         "assets/web.json: privacyUrls[0]: expected an http or https address ending in /"},
        {withValue("/BrivaneId", "5f3c2a8e7b414d0a9c6e2e8b1f4a7d93"),
         "assets/web.json: BrivaneId: expected a GUID of 36 characters"},
        {withValue("/BrivaneId", "../../../etc/passwd-0000-0000-000000"),
         "assets/web.json: BrivaneId: expected a GUID of 36 characters"},
    };
    for (const BadFile& c : cases) {
        const std::string got = refusal(c.text);
        // Compares the beginning only, as the texts in the table leave off before the loader's
        // details.
        EXPECT_EQ(got.substr(0, c.error.size()), c.error) << c.text;
    }
}

// A path after the host is fine, but not a slash at the end, the reverse of the privacy addresses,
// which must end in one. A missing scheme, a missing host and a user name before the host are
// refused too.
TEST(WebConfig, PromoBaseAddressesAreWebAddressesWithoutATrailingSlash) {
    EXPECT_TRUE(platform::isPromoBaseAddress("http://127.0.0.1:8080"));
    EXPECT_TRUE(platform::isPromoBaseAddress("https://offers.example/game"));
    EXPECT_FALSE(platform::isPromoBaseAddress("https://offers.example/"));
    EXPECT_FALSE(platform::isPromoBaseAddress("offers.example"));
    EXPECT_FALSE(platform::isPromoBaseAddress("http://"));
    EXPECT_FALSE(platform::isPromoBaseAddress("http://user@offers.example"));
}

}  // namespace
