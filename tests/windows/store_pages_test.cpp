// The app store's pages: the game's own file names a store and a maker, the pages are
// built from them, assets without the file name none, and a bad file is refused with the
// file and the key named.

#include "windows/store_pages.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/scene/assets.h"
#include "platform/scene/config_file_checks.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_fixture.h"

namespace {

using platform::Assets;
using scene_testing::TempAssets;
using starhop::loadStorePages;
using starhop::StorePages;

// A file with just the two required keys. The refusal cases below each change one thing in it, so
// the message can only come from that change.
const char* const kGood = R"({"storeHost": "https://store.example", "developerId": "123456789"})";

// Loads the given text as store.json and returns the message with which loadStorePages() refuses
// it.
std::string refusal(const std::string& text) {
    return config_testing::refusalOf("store.json", text,
                                     [](const Assets& assets) { loadStorePages(assets); });
}

// The slash turns the key into a JSON pointer. A key the good file lacks is added, which is how
// the unknown "scheme" gets in.
std::string withValue(const std::string& key, nlohmann::json value) {
    return config_testing::withValue(kGood, "/" + key, std::move(value));
}

std::string without(const std::string& key) {
    return config_testing::without(kGood, "/" + key);
}

TEST(StorePages, BuildsTheDeveloperAndProductPagesFromTheFile) {
    TempAssets files;
    files.write("store.json", kGood);
    Assets assets(files.root());
    const StorePages pages = loadStorePages(assets);
    ASSERT_TRUE(pages.configured());
    // The host carries no slash at its end and the path brings its own, so the two join without
    // doubling it.
    EXPECT_EQ(pages.developerPage(), "https://store.example/store/apps/dev?id=123456789");
    EXPECT_EQ(pages.productPage("com.starhop.game"),
              "https://store.example/store/apps/details?id=com.starhop.game");
}

TEST(StorePages, AnApplicationIdentifierStaysOneQueryValue) {
    // The pages are filled in directly, without a file, because only the encoding matters here.
    // Left as they are, the "&" would begin a second parameter and the "#" would cut the address
    // off; encoded, they become %26 and %23, and the space becomes %20.
    const StorePages pages{"https://store.example", "1"};
    EXPECT_EQ(pages.productPage("a&id=b c/d#e"),
              "https://store.example/store/apps/details?id=a%26id%3Db%20c%2Fd%23e");
}

TEST(StorePages, TheGamesOwnFileNamesAStoreAndAMaker) {
    // Assets without a root given are the game's own, so this checks the file the game is
    // delivered with.
    Assets assets;
    const StorePages pages = loadStorePages(assets);
    EXPECT_TRUE(pages.configured());
    EXPECT_FALSE(pages.developerId.empty());
}

TEST(StorePages, AssetsWithoutTheFileNameNoPage) {
    TempAssets files;
    Assets assets(files.root());
    // A missing file is not an error: loading succeeds and the result says that it is not
    // configured. Only a file that exists and is wrong is refused.
    EXPECT_FALSE(loadStorePages(assets).configured());
}

TEST(StorePages, RefusesABadFileNamingTheFileAndTheKey) {
    // A host alone means that even a lone slash at the end is refused, as are a path, a query, a
    // user name and a scheme other than http or https.
    const std::string host =
        "assets/store.json: storeHost: expected an http or https address of "
        "a host alone";
    // The limit is tried from both sides that fail: the empty text has 0 digits and the last case
    // has 21, one too many.
    const std::string id =
        "assets/store.json: developerId: expected a decimal number of 1 to 20 "
        "digits";
    // Each error is the beginning of the expected message, not always the whole of it.
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"{", "assets/store.json: not valid JSON: "},
        {"[]", "assets/store.json: expected an object, got []"},
        {without("developerId"), "assets/store.json: developerId: missing"},
        {without("storeHost"), "assets/store.json: storeHost: missing"},
        {withValue("scheme", "market"), "assets/store.json: scheme: unknown key"},
        {withValue("storeHost", 443), "assets/store.json: storeHost: expected a text, got 443"},
        {withValue("storeHost", ""), host},
        {withValue("storeHost", "https://store.example/"), host},
        {withValue("storeHost", "https://store.example/store"), host},
        {withValue("storeHost", "https://store.example?x=1"), host},
        {withValue("storeHost", "ftp://store.example"), host},
        {withValue("storeHost", "https://user@store.example"), host},
        {withValue("developerId", 123), "assets/store.json: developerId: expected a text"},
        {withValue("developerId", ""), id},
        {withValue("developerId", "12a4"), id},
        {withValue("developerId", "1&id=2"), id},
        {withValue("developerId", std::string(21, '7')), id},
    };
    for (const auto& c : cases) {
        const std::string got = refusal(c.text);
        // Only as many characters as the expected text has are compared, because a message may go
        // on, as with the parser's own words after "not valid JSON: ".
        EXPECT_EQ(got.substr(0, c.error.size()), c.error) << c.text;
    }
}

}  // namespace
