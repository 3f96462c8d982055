// The asset catalogue: entries as written, missing catalogues empty, bad entries refused
// with the file and the entry named.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "platform/scene/assets.h"
#include "platform/scene/scene_error.h"
#include "scene_fixture.h"

using platform::Assets;
using platform::SceneError;
using platform::Vec2;
using scene_testing::TempAssets;

namespace {

// Gives the message of a SceneError, or "accepted" when nothing was thrown. Any other exception
// passes through and fails the test, so a refusal of the wrong type is noticed.
std::string refusal(const std::function<void()>& use) {
    try {
        use();
    } catch (const SceneError& error) {
        return error.what();
    }
    return "accepted";
}

TEST(AssetCatalogue, ReadsEntriesAsWritten) {
    TempAssets files;
    scene_testing::writeCatalogue(files);
    Assets assets(files.root());
    const platform::SpriteAsset* planet = assets.findSprite("planet");
    ASSERT_NE(planet, nullptr);
    EXPECT_EQ(planet->file, "sprites/planet.png");
    EXPECT_EQ(planet->width, 128);
    EXPECT_EQ(planet->height, 64);
    // 128 by 64 pixels make 2 by 1 units, so this entry has 64 pixels to the unit.
    EXPECT_EQ(planet->sizeInUnits(), (Vec2{2, 1}));
    // Without pixelsPerUnit a sprite has 100 pixels to the unit, and it may have no file yet.
    const platform::SpriteAsset* start = assets.findSprite("start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->file, "");
    EXPECT_EQ(start->sizeInUnits(), (Vec2{0.32f, 0.32f}));
    // Both lookups lead to the same stored entry, not to equal copies, so the pointers can be
    // compared.
    EXPECT_EQ(assets.sprite("planet").asset(), planet);
    EXPECT_EQ(assets.findSound("Fly")->file, "sounds/fly.ogg");
    EXPECT_EQ(assets.findColor("grey"), (platform::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(assets.findSprite("moon"), nullptr);
    // The find functions answer an unknown name with null, for callers that can do without;
    // sprite() and sound() throw and name the file and the entry.
    EXPECT_EQ(refusal([&] { assets.sprite("moon"); }), "assets/sprites.json: no sprite \"moon\"");
    EXPECT_EQ(refusal([&] { assets.sound("Boom"); }), "assets/sounds.json: no sound \"Boom\"");
}

// A catalogue that is not there counts as one without entries, so lookups find nothing and do not
// throw. The scene list is stricter: its absence is refused.
TEST(AssetCatalogue, MissingCataloguesAreEmpty) {
    TempAssets files;
    Assets assets(files.root());
    EXPECT_EQ(assets.findSprite("planet"), nullptr);
    EXPECT_EQ(assets.findSound("Fly"), nullptr);
    EXPECT_FALSE(assets.findColor("grey"));
    EXPECT_FALSE(assets.hasTemplate("point"));
}

struct BadCatalogue {
    const char* name;
    const char* file;
    const char* text;
    // Looked for anywhere in the message, so it may stop early; many entries leave out the value
    // that the message goes on to quote.
    const char* says;
};

// The entries are called "a" or "Fly" because those are the names the test asks for. In the path
// that starts with art/, the first .. only undoes art and the next three climb out of the folder.
// The number 1e400 is beyond the largest double, about 1.8e308, so the JSON parser itself gives
// up.
const BadCatalogue kBadCatalogues[] = {
    {"sprites not an object", "sprites.json", "[]",
     "assets/sprites.json: expected an object of sprites by name, got []"},
    {"sprite without size", "sprites.json", R"({"a": {"file": "a.png"}})",
     "assets/sprites.json: sprite \"a\", size: missing"},
    {"sprite with a fractional size", "sprites.json", R"({"a": {"size": [1.5, 2]}})",
     "assets/sprites.json: sprite \"a\", size[0]: expected a whole number, got 1.5"},
    {"sprite with no pixels to the unit", "sprites.json",
     R"({"a": {"size": [1, 2], "pixelsPerUnit": 0}})",
     "assets/sprites.json: sprite \"a\", pixelsPerUnit: expected a number above 0, got 0"},
    {"sprite with an unknown key", "sprites.json", R"({"a": {"size": [1, 2], "pivot": 1}})",
     "assets/sprites.json: sprite \"a\", pivot: unknown key"},
    {"colour by name", "colors.json", R"({"a": "grey"})",
     "assets/colors.json: colour \"a\": expected [r, g, b, a] from 0 to 1, got \"grey\""},
    {"colour with three channels", "colors.json", R"({"a": [1, 1, 1]})",
     "assets/colors.json: colour \"a\": expected [r, g, b, a] from 0 to 1 or a colour name"},
    {"sound that is a text", "sounds.json", R"({"Fly": "fly.ogg"})",
     "assets/sounds.json: sound \"Fly\": expected an object with \"file\", got \"fly.ogg\""},
    {"catalogue that is not JSON", "sounds.json", "{", "assets/sounds.json: not valid JSON"},
    {"sprite file at an absolute path", "sprites.json",
     R"({"a": {"file": "/etc/passwd", "size": [1, 2]}})",
     "assets/sprites.json: sprite \"a\", file: expected a path inside the assets folder"},
    {"sprite file leading out of the assets", "sprites.json",
     R"({"a": {"file": "art/../../../../etc/passwd", "size": [1, 2]}})",
     "assets/sprites.json: sprite \"a\", file: expected a path inside the assets folder "
     "(letters, digits, _ - . / and spaces, leading nowhere outside it), got "
     "\"art/../../../../etc/passwd\""},
    {"sound file at an absolute path", "sounds.json", R"({"Fly": {"file": "/tmp/fly.ogg"}})",
     "assets/sounds.json: sound \"Fly\", file: expected a path inside the assets folder"},
    {"sound file leading out of the assets", "sounds.json",
     R"({"Fly": {"file": "../../../../etc/passwd"}})",
     "assets/sounds.json: sound \"Fly\", file: expected a path inside the assets folder"},
    {"sound file named by a folder", "sounds.json", R"({"Fly": {"file": "sounds/"}})",
     "assets/sounds.json: sound \"Fly\", file: expected a path inside the assets folder"},
    {"catalogue with a number beyond any double", "colors.json", R"({"a": [1e400, 1, 1, 1]})",
     "assets/colors.json: not valid JSON: [json.exception.out_of_range.406] number overflow"},
};

class BadCatalogues : public testing::TestWithParam<BadCatalogue> {};

TEST_P(BadCatalogues, AreRefusedWhenFirstUsed) {
    TempAssets files;
    files.write(GetParam().file, GetParam().text);
    // Building the catalogue must not throw even with a bad file in place, since this line is
    // outside the refusal check. Files are read when something is first looked up.
    Assets assets(files.root());
    // One lookup for each kind of catalogue, so the same body serves all cases. Only one file
    // exists in each case and the missing ones count as empty, so the refusal comes from the file
    // under test.
    std::string message = refusal([&] {
        assets.findSprite("a");
        assets.findColor("a");
        assets.findSound("Fly");
    });
    EXPECT_NE(message.find(GetParam().says), std::string::npos)
        << "wanted: " << GetParam().says << "\ngot: " << message;
}

INSTANTIATE_TEST_SUITE_P(Catalogues, BadCatalogues, testing::ValuesIn(kBadCatalogues),
                         [](const testing::TestParamInfo<BadCatalogue>& testInfo) {
                             // GoogleTest takes only letters, digits and underscores in a name, so
                             // "sprite without size" becomes sprite_without_size. Two names that
                             // differ only in punctuation would clash. The cast below is needed
                             // because isalnum is undefined for negative char values.
                             std::string name = testInfo.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(AssetCatalogue, SceneListKeepsItsOrder) {
    TempAssets files;
    files.write("scenes.json", R"(["menu", "race", "levels/bonus"])");
    Assets assets(files.root());
    // Sorting would put levels/bonus first, so this shows that the order of the file is kept. A
    // slash within a name is allowed.
    EXPECT_EQ(assets.sceneNames(), (std::vector<std::string>{"menu", "race", "levels/bonus"}));
}

TEST(AssetCatalogue, RefusesABadSceneList) {
    TempAssets files;
    Assets assets(files.root());
    EXPECT_EQ(refusal([&] { assets.sceneNames(); }),
              "assets/scenes.json: the file is missing or cannot be read");
    // The same Assets object is used throughout: a refused list is not remembered, and the next
    // call reads the file again. Positions in the messages count from 0.
    files.write("scenes.json", R"(["race", 4])");
    EXPECT_EQ(refusal([&] { assets.sceneNames(); }),
              "assets/scenes.json: [1]: expected a text, got 4");
    files.write("scenes.json", R"(["race", "race"])");
    EXPECT_EQ(refusal([&] { assets.sceneNames(); }),
              "assets/scenes.json: [1]: the scene \"race\" is listed twice");
    files.write("scenes.json", R"(["../secrets"])");
    EXPECT_EQ(refusal([&] { assets.sceneNames(); }),
              "assets/scenes.json: [0]: expected a scene name, got \"../secrets\"");
}

TEST(AssetCatalogue, ADirectoryWhereAFileShouldBeIsRefusedWithTheReason) {
    TempAssets files;
    // A folder by that name is not the same as a missing file: for sprites.json a missing file
    // would pass as an empty catalogue, but this must be refused.
    std::filesystem::create_directories(files.root() / "scenes.json");
    std::filesystem::create_directories(files.root() / "sprites.json");
    Assets assets(files.root());
    EXPECT_EQ(refusal([&] { assets.sceneNames(); }),
              "assets/scenes.json: the file is missing or cannot be read (not a regular file)");
    EXPECT_EQ(refusal([&] { assets.findSprite("planet"); }),
              "assets/sprites.json: the file is missing or cannot be read (not a regular file)");
}

TEST(AssetCatalogue, NamesNeverLeadOutOfTheAssets) {
    TempAssets files;
    files.write("../outside.json", R"({"objects": [{}]})");
    Assets assets(files.root());
    // The two calls treat a bad name differently: hasTemplate() answers that there is none, while
    // scene() throws. Looking for the words about the name keeps an ordinary missing file from
    // passing as this refusal.
    EXPECT_FALSE(assets.hasTemplate("../outside"));
    EXPECT_NE(refusal([&] { assets.scene("../outside"); }).find("is not a usable name"),
              std::string::npos);
}

}  // namespace
