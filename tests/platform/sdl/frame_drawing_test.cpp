// What the offscreen canvas draws of a small scene: sprites at their world size through the
// camera, tints, bursts and trails that last their time, fills and texts of the interface.

#include <gtest/gtest.h>

#include <string>

#include "platform/render/particle_burst.h"
#include "platform/sdl/drawing_fixture.h"
#include "platform/ui/window_animator.h"

using drawing_testing::allBlack;
using drawing_testing::blue;
using drawing_testing::Drawing;
using drawing_testing::green;
using drawing_testing::kBlack;
using drawing_testing::red;
using platform::sdl::Picture;

namespace {

// One row of the sprite table: a scene object as JSON and the block of pixels it must cover on the
// 100x100 canvas. Rows count downwards, so a plate higher in the world has a smaller top. With
// ends included, 30 to 69 is 40 pixels.
struct SpriteCase {
    // Becomes the end of the test's name, so it has to be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::string plate;  // the plate's object, after the camera
    int left;           // the columns and rows the plate covers, ends included
    int right;
    int top;
    int bottom;
};

// Takes the parameter through WithParamInterface because Drawing already derives from
// testing::Test; TestWithParam would bring in a second copy of that base.
class Sprites : public Drawing, public testing::WithParamInterface<SpriteCase> {};

// A pixel or two of each edge is blended; the test looks a little inside and outside.
TEST_P(Sprites, StandAtTheirWorldSizeWhereTheCameraLooks) {
    const SpriteCase& c = GetParam();
    load(c.plate);
    const Picture picture = paint();
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            // Columns 30 to 69 are checked as plate from 32 to 67 and as background below 29 and
            // above 70. The columns between, such as 29 to 31, are left unjudged because edge
            // blending may go either way there.
            const bool inside =
                x >= c.left + 2 && x <= c.right - 2 && y >= c.top + 2 && y <= c.bottom - 2;
            const bool outside =
                x < c.left - 1 || x > c.right + 1 || y < c.top - 1 || y > c.bottom + 1;
            if (inside) {
                // The fatal form ends the test at the first wrong pixel, where a misplaced plate
                // would otherwise report thousands. It relies on the plate's picture having no
                // pure black pixel in the checked area.
                ASSERT_NE(picture.at(x, y), kBlack) << "at " << x << "," << y;
            }
            if (outside) {
                ASSERT_EQ(picture.at(x, y), kBlack) << "at " << x << "," << y;
            }
        }
    }
}

// The plate is 256 / 64 = 4 units across, 40 pixels at 10 pixels a unit, and the origin falls at
// pixel 50. At position (2, 1) its centre moves to column 70 and row 40, giving 50 to 89 and 20 to
// 59. Scaled by 2 and 0.5 it is 80 by 20 pixels, and the quarter turn swaps these, which shows
// that scale applies before rotation.
INSTANTIATE_TEST_SUITE_P(
    Drawing, Sprites,
    testing::Values(SpriteCase{"AtTheCentre",
                               R"({"id": "p", "components": [
                       {"type": "SpriteRenderer", "fields": {"sprite": "plate"}}]})",
                               30, 69, 30, 69},
                    SpriteCase{"UpAndRightOfTheCentre",
                               R"({"id": "p", "position": [2, 1, 0], "components": [
                       {"type": "SpriteRenderer", "fields": {"sprite": "plate"}}]})",
                               50, 89, 20, 59},
                    SpriteCase{"ScaledByItsObject",
                               R"({"id": "p", "scale": [2, 0.5, 1], "components": [
                       {"type": "SpriteRenderer", "fields": {"sprite": "plate"}}]})",
                               10, 89, 40, 59},
                    SpriteCase{"TurnedAQuarter",
                               R"({"id": "p", "scale": [2, 0.5, 1], "rotation": 90, "components": [
                       {"type": "SpriteRenderer", "fields": {"sprite": "plate"}}]})",
                               40, 59, 10, 89}),
    [](const testing::TestParamInfo<SpriteCase>& testInfo) {
        return std::string(testInfo.param.name);
    });

// The two switches are separate: one is a field of the renderer, the other belongs to the object
// and leaves its renderer visible. Either plate would cover the centre if its switch were ignored.
TEST_F(Drawing, HiddenOrInactiveSpritesAreNotDrawn) {
    load(R"({"id": "hidden", "components": [
                {"type": "SpriteRenderer", "fields": {"sprite": "plate", "visible": false}}]},
            {"id": "off", "active": false, "components": [
                {"type": "SpriteRenderer", "fields": {"sprite": "plate"}}]})");
    EXPECT_TRUE(allBlack(paint()));
}

TEST_F(Drawing, ATintColoursTheSprite) {
    load(R"({"id": "p", "components": [
                {"type": "SpriteRenderer", "fields": {"sprite": "plate",
                                                      "color": [1, 0, 0, 1]}}]})");
    const Picture picture = paint();
    // Stays five pixels inside the plate's 30 to 69, so no blended edge is read. A tint multiplies
    // each channel, hence exactly zero green and blue.
    for (int y = 35; y < 65; ++y) {
        for (int x = 35; x < 65; ++x) {
            ASSERT_EQ(green(picture.at(x, y)), 0u);
            ASSERT_EQ(blue(picture.at(x, y)), 0u);
        }
    }
    // Black pixels also have no green or blue, so without this the loop would pass on a sprite
    // that was never drawn.
    EXPECT_GT(red(picture.at(50, 50)), 0u);
}

TEST_F(Drawing, ABurstFliesOutWhileItLastsAndIsGoneAfter) {
    load(R"({"id": "boom", "name": "Boom", "components": [
                {"type": "ParticleBurst", "fields": {"count": 24, "lifetime": 0.5,
                                                     "color": [1, 0.5, 0, 1]}}]})");
    // The load has already run a frame, so this shows that a burst waits for Play.
    EXPECT_TRUE(allBlack(paint()));
    object("Boom").getComponent<platform::ParticleBurst>()->Play();
    frames(12);  // 0.2 s of its half second
    const Picture flying = paint();
    int lit = 0;
    for (std::uint32_t pixel : flying.pixels) {
        if (pixel != kBlack) {
            ++lit;
            EXPECT_LE(blue(pixel), green(pixel)) << "sparks wear the burst's colour";
        }
    }
    // Keeps the colour check above from passing on an empty picture.
    EXPECT_GT(lit, 50);
    EXPECT_EQ(flying.at(0, 0), kBlack) << "sparks stay near where the burst was played";
    // 36 frames since Play make 0.6 s, past the lifetime of 0.5 s.
    frames(24);
    EXPECT_TRUE(allBlack(paint()));
}

// A racer's explosion as the race ends: the game stands still behind the last window and
// the scene is loaded again before the burst has run its time.
TEST_F(Drawing, ABurstEndsWithItsSceneAndNeverPlaysOnInTheNextOne) {
    // The lifetime of 2 s is far longer than the game time this test runs, so an empty picture at
    // the end comes from the reload and not from sparks that expired.
    load(R"({"id": "boom", "name": "Boom", "components": [
                {"type": "ParticleBurst", "fields": {"count": 24, "lifetime": 2,
                                                     "color": [1, 0.5, 0, 1]}}]})");
    object("Boom").getComponent<platform::ParticleBurst>()->Play();
    frames(6);
    EXPECT_FALSE(allBlack(paint()));
    run->setTimeScale(0);
    frames(30);
    EXPECT_FALSE(allBlack(paint())) << "a paused burst stands where it was";

    const std::uint64_t loads = run->sceneLoads();
    run->setTimeScale(1);
    run->loadScene(0);
    frames(1);
    // Proves that the scene really was loaded again by the end of that frame; the last check means
    // nothing otherwise.
    ASSERT_EQ(run->sceneLoads(), loads + 1);
    frames(1);
    EXPECT_TRUE(allBlack(paint()));
}

TEST_F(Drawing, ATrailFollowsAMovingObjectAndFadesOnceItStops) {
    load(R"({"id": "comet", "name": "Comet", "position": [-4, 0, 0], "components": [
                {"type": "TrailRenderer", "fields": {"time": 0.5, "width": 1,
                                                     "color": [1, 1, 1, 1]}}]})");
    platform::Transform& comet = object("Comet").transform();
    // Moves from x = -4 to 4, half a unit a frame, which is column 10 to column 90. The 16 frames
    // take about 0.27 s, less than the trail's 0.5 s, so the path is still covered when painted.
    for (int i = 1; i <= 16; ++i) {
        comet.setPosition({-4.0f + 0.5f * i, 0, 0});
        frames(1);
    }
    const Picture moving = paint();
    EXPECT_NE(moving.at(80, 50), kBlack) << "the trail's newest end, near the comet";
    EXPECT_NE(moving.at(50, 50), kBlack) << "a quarter second behind it";
    // Row 20 is 3 units above the path, while a trail 1 unit wide reaches only half a unit to each
    // side.
    EXPECT_EQ(moving.at(50, 20), kBlack) << "beside the path";
    // 40 frames are 0.67 s at rest, longer than the trail's 0.5 s.
    frames(40);
    EXPECT_TRUE(allBlack(paint()));
}

TEST_F(Drawing, AnImageFillsFromTheBottomUp) {
    load(R"({"id": "bar", "components": [
                {"type": "RectTransform", "fields": {"size": [1080, 1920]}},
                {"type": "Image", "fields": {"color": [0, 1, 0, 1], "fillAmount": 0.25}}]})",
         108, 192);
    // The 1080x1920 interface is drawn at a tenth of its size, so the bar fills the canvas. A
    // quarter of 192 rows is 48, so green starts at row 144, between the samples at 140 and 150.
    const Picture picture = paint();
    EXPECT_EQ(picture.at(54, 100), kBlack);
    EXPECT_EQ(picture.at(54, 140), kBlack);
    EXPECT_EQ(picture.at(54, 150), 0x00FF00FFu);
    EXPECT_EQ(picture.at(54, 190), 0x00FF00FFu);
}

TEST_F(Drawing, AWindowHalfOpenIsSeenThrough) {
    load(R"({"id": "window", "name": "Window", "components": [
                {"type": "WindowAnimator", "fields": {"panel": "panel"}}]},
            {"id": "panel", "parent": "window", "components": [
                {"type": "RectTransform", "fields": {"size": [1080, 1920]}},
                {"type": "Image", "fields": {"color": [1, 1, 1, 1]}}]})",
         108, 192);
    // The panel is opaque until an animation plays, which gives the full white that the half-open
    // value is compared with.
    EXPECT_EQ(paint().at(54, 96), 0xFFFFFFFFu);
    object("Window").getComponent<platform::WindowAnimator>()->Play("Open");
    frames(7);  // about half of its quarter second
    // White over the black background makes the red channel a measure of opacity. Seven frames are
    // 0.117 s of 0.25 s, about 47 %, or 119 of 255 if the fade were linear; the bounds leave room
    // for easing.
    const std::uint32_t half = red(paint().at(54, 96));
    EXPECT_GT(half, 90u);
    EXPECT_LT(half, 170u);
}

TEST_F(Drawing, TextIsDrawnInTheMiddleOfItsRectangle) {
    load(R"({"id": "label", "components": [
                {"type": "RectTransform", "fields": {"size": [1080, 400]}},
                {"type": "Text", "fields": {"text": "Start 开始", "fontSize": 200}}]})",
         108, 192);
    const Picture picture = paint();
    int lit = 0;
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 108; ++x) {
            if (picture.at(x, y) != kBlack) {
                ++lit;
                // The rectangle is 400 units tall, 40 pixels here, and centred: rows 76 to 115.
                // Columns go unchecked because it is as wide as the canvas.
                EXPECT_TRUE(y > 76 && y < 116) << "at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(lit, 100);
}

TEST_F(Drawing, ATextThatKeepsItsEndScrollsWithinItsBoxAndShowsNothingOutside) {
    // Far more words than the box holds, even wrapped at the floor: the last lines show.
    std::string words;
    // The words go into the JSON below unescaped, so they may hold no quotes or backslashes.
    for (int i = 0; i < 60; ++i)
        words += "word ";
    load(R"({"id": "field", "components": [
                {"type": "RectTransform", "fields": {"size": [800, 400]}},
                {"type": "Text", "fields": {"text": ")" +
             words + R"(end", "fontSize": 80, "keepEnd": true}}]})",
         108, 192);
    const Picture picture = paint();
    // The box: 80 by 40 pixels in the middle of the canvas.
    int lit = 0;
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 108; ++x) {
            if (picture.at(x, y) == kBlack)
                continue;
            ++lit;
            // The box covers columns 14 to 93 and rows 76 to 115; one pixel more is allowed on
            // each side for rounding.
            EXPECT_TRUE(x >= 13 && x <= 94 && y >= 75 && y <= 116) << "at " << x << "," << y;
        }
    }
    EXPECT_GT(lit, 100);
}

TEST_F(Drawing, ANoticeShowsLowOnTheScreenForAFewSeconds) {
    load("", 108, 192);
    // Has to follow load, which replaces the canvas and would drop a notice given to the earlier
    // one.
    canvas->showNotice("No video is ready yet.");
    frames(1);
    const Picture shown = paint();
    int lit = 0;
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 108; ++x) {
            if (shown.at(x, y) != kBlack) {
                ++lit;
                // Row 96 is the middle of the canvas, so the whole notice must lie in the lower
                // half.
                EXPECT_GT(y, 96) << "at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(lit, 100);
    // With the frame before, about 2.7 s in all, by which time the notice must be gone.
    frames(160);
    EXPECT_TRUE(allBlack(paint()));
}

}  // namespace
