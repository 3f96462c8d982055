// The software renderer's runs of triangles paint, pixel for pixel, what SDL paints when it
// is handed the same triangles itself: over a picture already drawn, where triangles
// overlap, pair into upright rectangles, cross the edges of the screen or outgrow a run.

#include "platform/sdl/triangle_fill.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "platform/sdl/software_screen.h"

namespace {

using platform::sdl::testing_screen::kHeight;
using platform::sdl::testing_screen::kWidth;
using platform::sdl::testing_screen::Screen;

SDL_Vertex corner(float x, float y, SDL_Color color) {
    return {{x, y}, color, {0, 0}};
}

SDL_Color randomColor(std::mt19937& random) {
    std::uniform_int_distribution<int> channel(0, 255);
    return {static_cast<Uint8>(channel(random)), static_cast<Uint8>(channel(random)),
            static_cast<Uint8>(channel(random)), static_cast<Uint8>(channel(random))};
}

// A band of quads along a path that goes out and comes back over itself, fading as a trail.
std::vector<SDL_Vertex> bandThatDoublesBack(std::mt19937&) {
    std::vector<SDL_Vertex> out;
    const int steps = 40;
    auto at = [&](int i) {
        const float t = static_cast<float>(i) / steps;
        const float x = 30 + 250 * (t < 0.5f ? 2 * t : 2 - 2 * t);
        return SDL_FPoint{x, 60 + 120 * t + 15 * std::sin(9 * t)};
    };
    for (int i = 0; i < steps; ++i) {
        const SDL_FPoint a = at(i);
        const SDL_FPoint b = at(i + 1);
        const SDL_Color ca{255, 200, 90, static_cast<Uint8>(40 + 5 * i)};
        const SDL_Color cb{255, 200, 90, static_cast<Uint8>(45 + 5 * i)};
        const float half = 6 + 0.2f * static_cast<float>(i);
        const SDL_Vertex a0 = corner(a.x, a.y - half, ca);
        const SDL_Vertex a1 = corner(a.x, a.y + half, ca);
        const SDL_Vertex b0 = corner(b.x, b.y - half, cb);
        const SDL_Vertex b1 = corner(b.x, b.y + half, cb);
        out.insert(out.end(), {a0, a1, b0, b0, a1, b1});
    }
    return out;
}

// Small triangles all over the screen and past its edges, many over each other.
std::vector<SDL_Vertex> scatteredTriangles(std::mt19937& random) {
    std::uniform_real_distribution<float> x(-30, kWidth + 30);
    std::uniform_real_distribution<float> y(-30, kHeight + 30);
    std::uniform_real_distribution<float> offset(-25, 25);
    std::vector<SDL_Vertex> out;
    for (int i = 0; i < 400; ++i) {
        const float cx = x(random);
        const float cy = y(random);
        for (int k = 0; k < 3; ++k)
            out.push_back(corner(cx + offset(random), cy + offset(random), randomColor(random)));
    }
    return out;
}

// Pairs that make upright rectangles, some of one colour and some not, between slanted ones.
std::vector<SDL_Vertex> uprightRectangles(std::mt19937& random) {
    std::uniform_real_distribution<float> x(-10, kWidth);
    std::uniform_real_distribution<float> y(-10, kHeight);
    std::uniform_real_distribution<float> side(2, 40);
    std::vector<SDL_Vertex> out;
    for (int i = 0; i < 60; ++i) {
        const float x0 = x(random);
        const float y0 = y(random);
        const float x1 = x0 + side(random);
        const float y1 = y0 + side(random);
        const SDL_Color c = randomColor(random);
        const SDL_Color d = i % 3 == 0 ? randomColor(random) : c;
        // Sharing the diagonal from the top left, as a thick line's pieces do.
        out.insert(out.end(), {corner(x0, y0, c), corner(x1, y0, c), corner(x1, y1, c),
                               corner(x0, y0, c), corner(x1, y1, c), corner(x0, y1, d)});
        out.insert(out.end(), {corner(x0, y0, c), corner(x1 + 5, y1, c), corner(x0 + 9, y1, d)});
    }
    return out;
}

// Triangles wider than a run, across much of the screen, with small ones between.
std::vector<SDL_Vertex> largeTriangles(std::mt19937& random) {
    std::vector<SDL_Vertex> out;
    for (int i = 0; i < 6; ++i) {
        out.insert(out.end(), {corner(-40.5f + 7 * i, 10, randomColor(random)),
                               corner(300.25f, 20 + 30 * i, randomColor(random)),
                               corner(20, 230.75f, randomColor(random))});
        out.insert(out.end(),
                   {corner(100, 100, randomColor(random)), corner(110.5f, 104, randomColor(random)),
                    corner(103, 117, randomColor(random))});
    }
    return out;
}

// A disc as the ad's close button draws it: a fan of one colour.
std::vector<SDL_Vertex> fan(std::mt19937&) {
    std::vector<SDL_Vertex> out;
    const SDL_Color c{250, 250, 250, 160};
    const int sides = 40;
    for (int i = 0; i < sides; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / sides;
        const float a1 = 6.2831853f * static_cast<float>(i + 1) / sides;
        out.insert(out.end(), {corner(160.3f, 120.6f, c),
                               corner(160.3f + 70 * std::cos(a0), 120.6f + 70 * std::sin(a0), c),
                               corner(160.3f + 70 * std::cos(a1), 120.6f + 70 * std::sin(a1), c)});
    }
    return out;
}

struct TrianglesCase {
    const char* name;
    std::function<std::vector<SDL_Vertex>(std::mt19937&)> make;
};

class TriangleFillPaints : public testing::TestWithParam<TrianglesCase> {};

TEST_P(TriangleFillPaints, WhatTheRendererPaintsOfTheSameTriangles) {
    std::mt19937 random(15);
    const std::vector<SDL_Vertex> triangles = GetParam().make(random);
    Screen ours;
    Screen sdls;
    ASSERT_TRUE(ours.renderer() && sdls.renderer()) << SDL_GetError();
    {
        platform::sdl::TriangleFill fill(ours.renderer());
        fill.fill(triangles);
    }
    SDL_RenderGeometry(sdls.renderer(), nullptr, triangles.data(),
                       static_cast<int>(triangles.size()), nullptr, 0);
    const auto difference = platform::sdl::testing_screen::difference(ours.pixels(), sdls.pixels());
    EXPECT_EQ(difference.count, 0)
        << "the first at " << difference.firstX << "," << difference.firstY;
}

INSTANTIATE_TEST_SUITE_P(Triangles, TriangleFillPaints,
                         testing::Values(TrianglesCase{"BandThatDoublesBack", bandThatDoublesBack},
                                         TrianglesCase{"ScatteredTriangles", scatteredTriangles},
                                         TrianglesCase{"UprightRectangles", uprightRectangles},
                                         TrianglesCase{"LargeTriangles", largeTriangles},
                                         TrianglesCase{"Fan", fan}),
                         [](const testing::TestParamInfo<TrianglesCase>& param) {
                             return param.param.name;
                         });

}  // namespace
