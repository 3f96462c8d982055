// What the software renderer's shortcuts must not change in the world: the star field covers
// the whole screen wherever the camera looks, a long slanted line drawn in pieces is one
// even band, and a trail thinned of close points still fades as its points say.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/sdl/drawing_fixture.h"

using drawing_testing::Drawing;
using drawing_testing::kBlack;
using drawing_testing::red;
using platform::sdl::Picture;

namespace {

TEST_F(Drawing, TheStarFieldCoversTheScreenWhereverTheCameraLooks) {
    // The game's own star field, 4 units across: 40 pixels on the 100x100 canvas. None of
    // its pixels is black, the colour of a canvas nothing was drawn on.
    files.write("sprites.json", R"({
        "background": {"file": "art/plate.png", "size": [256, 256], "pixelsPerUnit": 64}
    })");
    load("");
    platform::Transform& camera = object("Camera").transform();
    for (const platform::Vec3 at :
         {platform::Vec3{0, 0, -10}, platform::Vec3{-3.3f, 7.1f, -10},
          platform::Vec3{123.45f, -55.55f, -10}, platform::Vec3{-0.05f, -1999.9f, -10}}) {
        camera.setPosition(at);
        const Picture picture = paint();
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                ASSERT_NE(picture.at(x, y), kBlack)
                    << "at " << x << "," << y << " with the camera at " << at.x << "," << at.y;
    }
}

TEST_F(Drawing, ALongSlantedLineIsOneEvenBand) {
    // Half seen through: a piece drawn twice where two meet would be brighter, a gap darker.
    load(R"({"id": "link", "components": [
                {"type": "LineRenderer", "fields": {"positions": [[-4.5, -4, 0], [4.5, 4, 0]],
                                                    "width": 0.6, "color": [1, 1, 1, 0.5]}}]})");
    const Picture picture = paint();
    const std::uint32_t middle = red(picture.at(50, 50));
    EXPECT_NEAR(middle, 128, 2);
    for (int step = 0; step <= 200; ++step) {
        const float t = 0.05f + 0.9f * static_cast<float>(step) / 200;
        const int x = static_cast<int>(std::lround(5 + 90 * t));
        const int y = static_cast<int>(std::lround(90 - 80 * t));
        ASSERT_NEAR(red(picture.at(x, y)), middle, 2) << "at " << x << "," << y;
    }
}

TEST_F(Drawing, ATrailThatLingeredThenLeaptFadesAsItsPointsSay) {
    // Twenty points within a pixel of each other at the tail, then one leap to the head: the
    // leap is the newest stretch of the trail, nearly as bright as its head all along.
    load(R"({"id": "comet", "name": "Comet", "position": [-3, 0, 0], "components": [
                {"type": "TrailRenderer", "fields": {"time": 5, "width": 1,
                                                     "color": [1, 1, 1, 1]}}]})");
    platform::Transform& comet = object("Comet").transform();
    for (int i = 1; i <= 20; ++i) {
        comet.setPosition({-3.0f + 0.005f * i, 0, 0});
        frames(1);
    }
    comet.setPosition({3, 0, 0});
    frames(1);
    const Picture picture = paint();
    EXPECT_GT(red(picture.at(50, 50)), 220u) << "the middle of the leap";
    EXPECT_GT(red(picture.at(75, 50)), 220u) << "near the head";
    EXPECT_EQ(picture.at(50, 30), kBlack) << "beside the trail";
}

}  // namespace
