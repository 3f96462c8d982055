// A picture drawn turned frame after frame through its kept copies paints, pixel for pixel,
// what the renderer paints of it turned on the spot, in the first frame and in those that
// draw from the turned copy: at any turn, mirrored, tinted, and over the screen's edge, and
// at quarter turns, which are drawn as they are. A picture whose file comes later (the
// page's) is awaited without an error and read once it has come.

#include "platform/sdl/sprite_textures.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/dev_log.h"
#include "platform/sdl/sdl_draw.h"
#include "platform/sdl/software_screen.h"
#include "support/temp_dir.h"

namespace {

using platform::sdl::testing_screen::Screen;

// A racer's kind of picture: clear at its edges, half seen through in places, every pixel
// its own colour, so that a pixel taken from the wrong place shows.
SDL_Texture* makePicture(SDL_Renderer* renderer) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 48, 40, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface)
        return nullptr;
    for (int y = 0; y < surface->h; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                             static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const bool edge = x < 3 || y < 2 || x >= surface->w - 3 || y >= surface->h - 2;
            const Uint8 alpha = edge ? 0 : static_cast<Uint8>(x % 7 == 0 ? 120 : 255);
            row[x] = SDL_MapRGBA(surface->format, static_cast<Uint8>(5 * x),
                                 static_cast<Uint8>(6 * y), static_cast<Uint8>(x * y), alpha);
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (texture)
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

struct TurnCase {
    const char* name;
    SDL_FPoint centre;
    float width;  // negative: mirrored
    float height;
    float degrees;
    platform::Color tint;
};

class TurnedPicture : public testing::TestWithParam<TurnCase> {};

// Draws the turns frame after frame on two screens, through the kept copies on one and
// turned on the spot on the other, and expects the same pixels in every frame.
void expectKeptCopiesPaintAsOnTheSpot(const std::vector<TurnCase>& turns, int frames) {
    Screen kept;
    Screen onTheSpot;
    ASSERT_TRUE(kept.renderer() && onTheSpot.renderer()) << SDL_GetError();
    platform::sdl::SpriteTextures keptTextures(kept.renderer(), ".");
    platform::sdl::SpriteTextures spotTextures(onTheSpot.renderer(), ".");
    SDL_Texture* keptPicture = makePicture(kept.renderer());
    SDL_Texture* spotPicture = makePicture(onTheSpot.renderer());
    ASSERT_TRUE(keptPicture && spotPicture) << SDL_GetError();
    for (int frame = 0; frame < frames; ++frame) {
        kept.repaint();
        onTheSpot.repaint();
        for (const TurnCase& t : turns) {
            keptTextures.draw(keptPicture, t.centre, t.width, t.height, t.degrees, t.tint);
            platform::sdl::drawPicture(onTheSpot.renderer(),
                                       spotTextures.sized(spotPicture, t.width, t.height), t.centre,
                                       t.width, t.height, t.degrees, t.tint);
        }
        keptTextures.endFrame();
        spotTextures.endFrame();
        const auto difference =
            platform::sdl::testing_screen::difference(kept.pixels(), onTheSpot.pixels());
        EXPECT_EQ(difference.count, 0) << "in frame " << frame << ", the first at "
                                       << difference.firstX << "," << difference.firstY;
    }
    SDL_DestroyTexture(keptPicture);
    SDL_DestroyTexture(spotPicture);
}

TEST_P(TurnedPicture, PaintsWhatTheRendererPaintsTurningItEveryFrame) {
    expectKeptCopiesPaintAsOnTheSpot({GetParam()}, 4);
}

// Many turns at once, as the race's racers take them.
TEST(TurnedPictures, PaintWhatTheRendererPaintsAtSeededTurnsSizesAndTints) {
    std::mt19937 random(15);
    std::uniform_real_distribution<float> place(-20, 340);
    std::uniform_real_distribution<float> size(20, 90);
    std::uniform_real_distribution<float> turn(-720, 720);
    std::uniform_real_distribution<float> unit(0, 1);
    std::vector<TurnCase> turns;
    turns.reserve(40);
    for (int i = 0; i < 40; ++i)
        turns.push_back({"",
                         {place(random), place(random) * 0.75f},
                         size(random) * (i % 5 == 0 ? -1 : 1),
                         size(random),
                         turn(random),
                         {unit(random), unit(random), unit(random), unit(random)}});
    expectKeptCopiesPaintAsOnTheSpot(turns, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, TurnedPicture,
    testing::Values(TurnCase{"Slanted", {160.4f, 120.7f}, 61.3f, 50.9f, 33.3f, {1, 1, 1, 1}},
                    TurnCase{"BackwardsAndTinted",
                             {100.2f, 80.5f},
                             58.6f,
                             58.6f,
                             -171.25f,
                             {0.9f, 0.5f, 0.3f, 0.6f}},
                    TurnCase{"QuarterTurn", {40, 50}, 48, 40, 90, {1, 1, 1, 1}},
                    TurnCase{"Mirrored", {200.5f, 60.25f}, -70.5f, 44, 0, {1, 1, 1, 1}},
                    TurnCase{"MirroredAndTurned", {120, 150}, -52, -47.5f, 212.5f, {1, 1, 1, 0.8f}},
                    TurnCase{"OverTheEdge", {-5.5f, 230.25f}, 64, 64, 17.5f, {1, 1, 1, 1}}),
    [](const testing::TestParamInfo<TurnCase>& param) { return param.param.name; });

// The page's pictures that come after the first frame: until the file is there the picture
// is drawn as nothing, without an error; once the page says files have come it is read. A
// window's run, which awaits nothing, says that a missing file cannot be read.
TEST(SpriteTextures, AwaitsAPictureThatComesLaterAndReadsItOnceItHasCome) {
    Screen screen;
    ASSERT_NE(screen.renderer(), nullptr) << SDL_GetError();
    testing_support::TempDir assets("starhop-sprites");
    std::filesystem::create_directories(assets.path() / "art");
    const platform::SpriteAsset later{
        .name = "later", .file = "art/later.png", .width = 48, .height = 40};
    platform::DevLog log;
    log.setEchoToStderr(false);
    std::vector<std::string> errors;
    log.setListener([&errors](platform::LogLevel level, std::string_view text) {
        if (level == platform::LogLevel::Error)
            errors.emplace_back(text);
    });

    platform::sdl::SpriteTextures window(screen.renderer(), assets.path());
    EXPECT_EQ(window.texture(later, log), nullptr);
    EXPECT_EQ(errors.size(), 1u) << "a missing picture is an error in a window's run";

    errors.clear();
    platform::sdl::SpriteTextures page(screen.renderer(), assets.path());
    page.awaitMissingPictures();
    EXPECT_EQ(page.texture(later, log), nullptr);
    page.picturesArrived();  // another file came; this one is still on its way
    EXPECT_EQ(page.texture(later, log), nullptr);
    EXPECT_TRUE(errors.empty()) << errors.front();

    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 48, 40, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(picture, nullptr);
    SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 200, 100, 50, 255));
    ASSERT_EQ(IMG_SavePNG(picture, (assets.path() / later.file).c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(picture);
    EXPECT_EQ(page.texture(later, log), nullptr) << "read again before the page said it came";
    page.picturesArrived();
    SDL_Texture* arrived = page.texture(later, log);
    ASSERT_NE(arrived, nullptr);
    int width = 0;
    int height = 0;
    SDL_QueryTexture(arrived, nullptr, nullptr, &width, &height);
    EXPECT_EQ(width, 48);
    EXPECT_EQ(height, 40);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
