// Colour-blind assistance as a player with each common colour-vision deficiency sees it:
// a race of the authored scene drawn at the phone's size, the pixels passed through the
// simulations of protanopia, deuteranopia and tritanopia. Every two racers must differ
// by a CIEDE2000 difference of 20 or by the shape of their marks, on the race and on the
// mini-map, and the obstacles' outline must stand out from the sky by WCAG's 3:1.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "path/obstacle.h"
#include "platform/render/camera.h"
#include "platform/sdl/offscreen_canvas.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_layout.h"
#include "privacy/privacy_policy.h"
#include "race/game_controller.h"
#include "race/tutorial.h"
#include "racers/bot.h"
#include "racers/mini_map.h"
#include "racers/player.h"
#include "support/color_vision.h"
#include "support/test_engine.h"
#include "windows/accessibility.h"
#include "windows/authored_race.h"

namespace {

using color_vision::Lab;
using color_vision::Linear;
using color_vision::Vision;
using platform::sdl::Picture;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
// A mark is 0.4 world units across; its box is a little larger.
constexpr float kMarkHalfBox = 0.24f;
// The body of a racer, around its centre.
constexpr float kBodyRadius = 0.28f;
// Two masks of the same shape overlap by more than this once aligned; a square and the
// diamond, the closest two marks, by about 0.7.
constexpr double kSameShape = 0.85;
constexpr double kLeastDifference = 20;
constexpr double kLeastContrast = 3;

struct Pixel {
    int x = 0;
    int y = 0;
};

// A picture as one vision sees it.
class SeenPicture {
public:
    SeenPicture(const Picture& picture, Vision vision)
        : width_(picture.width), height_(picture.height) {
        seen_.reserve(picture.pixels.size());
        for (std::uint32_t pixel : picture.pixels)
            seen_.push_back(color_vision::simulate(vision, color_vision::linearOf(pixel)));
    }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    const Linear& at(int x, int y) const { return seen_[static_cast<std::size_t>(y) * width_ + x]; }
    const std::vector<Linear>& all() const { return seen_; }

private:
    int width_;
    int height_;
    std::vector<Linear> seen_;
};

Linear mean(const std::vector<Linear>& colours) {
    Linear sum;
    for (const Linear& c : colours) {
        sum.r += c.r;
        sum.g += c.g;
        sum.b += c.b;
    }
    const double n = std::max<std::size_t>(colours.size(), 1);
    return {sum.r / n, sum.g / n, sum.b / n};
}

double difference(const Linear& p, const Linear& q) {
    return color_vision::deltaE2000(color_vision::labOf(p), color_vision::labOf(q));
}

// The pixels of a box around a centre (offsets from it) that the assistance changed: the
// mark's shape as drawn, its white and its dark edge.
std::vector<Pixel> markMask(const SeenPicture& assisted, const SeenPicture& plain, Pixel centre,
                            int halfBox) {
    std::vector<Pixel> mask;
    for (int dy = -halfBox; dy <= halfBox; ++dy)
        for (int dx = -halfBox; dx <= halfBox; ++dx) {
            const int x = centre.x + dx;
            const int y = centre.y + dy;
            if (assisted.inside(x, y) && difference(assisted.at(x, y), plain.at(x, y)) > 12)
                mask.push_back({dx, dy});
        }
    return mask;
}

// The pixels of a box around a centre that show a colour: a tinted mark's shape.
std::vector<Pixel> colourMask(const SeenPicture& picture, Pixel centre, int halfBox,
                              const Linear& colour) {
    std::vector<Pixel> mask;
    for (int dy = -halfBox; dy <= halfBox; ++dy)
        for (int dx = -halfBox; dx <= halfBox; ++dx) {
            const int x = centre.x + dx;
            const int y = centre.y + dy;
            if (picture.inside(x, y) && difference(picture.at(x, y), colour) < 10)
                mask.push_back({dx, dy});
        }
    return mask;
}

// The share of two masks that they have in common, at the best of the small shifts that
// drawing at a different subpixel gives.
double overlap(const std::vector<Pixel>& a, const std::vector<Pixel>& b) {
    auto key = [](const Pixel& p) { return (p.y + 1000) * 4000 + (p.x + 1000); };
    std::vector<int> kb;
    kb.reserve(b.size());
    for (const Pixel& p : b)
        kb.push_back(key(p));
    std::sort(kb.begin(), kb.end());
    double best = 0;
    for (int sy = -2; sy <= 2; ++sy)
        for (int sx = -2; sx <= 2; ++sx) {
            std::vector<int> ka;
            ka.reserve(a.size());
            for (const Pixel& p : a)
                ka.push_back(key({p.x + sx, p.y + sy}));
            std::sort(ka.begin(), ka.end());
            std::vector<int> both;
            std::set_intersection(ka.begin(), ka.end(), kb.begin(), kb.end(),
                                  std::back_inserter(both));
            const double united = static_cast<double>(ka.size() + kb.size() - both.size());
            best = std::max(best, united > 0 ? both.size() / united : 1);
        }
    return best;
}

// What the test reads of one racer in one vision.
struct Seen {
    std::string name;
    Linear colour;
    std::vector<Pixel> shape;
};

struct Closest {
    double difference = 1e9;
    std::string what;
    double mostShared = 0;  // of two marks' shapes
};

// Every two racers differ by colour or by shape; the closest colours are remembered.
void expectTellApart(const std::vector<Seen>& racers, Vision vision, const std::string& where,
                     Closest& closest) {
    for (std::size_t i = 0; i < racers.size(); ++i)
        for (std::size_t j = i + 1; j < racers.size(); ++j) {
            const double dE = difference(racers[i].colour, racers[j].colour);
            const double shared = overlap(racers[i].shape, racers[j].shape);
            const std::string pair = where + ", " + racers[i].name + " and " + racers[j].name +
                                     " in " + color_vision::nameOf(vision);
            if (dE < closest.difference) {
                closest.difference = dE;
                closest.what = pair;
            }
            closest.mostShared = std::max(closest.mostShared, shared);
            EXPECT_TRUE(dE >= kLeastDifference || shared < kSameShape)
                << pair << ": colour difference " << dE << ", shapes overlap " << shared;
        }
}

// The colour maths against published figures: Sharma, Wu and Dalal's CIEDE2000 test pairs,
// white and black left as they are by every simulation, and WCAG's extremes.
TEST(ColourMaths, AgreesWithThePublishedFigures) {
    struct Pair {
        Lab p;
        Lab q;
        double dE;
    };
    const Pair pairs[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    };
    for (const Pair& pair : pairs)
        EXPECT_NEAR(color_vision::deltaE2000(pair.p, pair.q), pair.dE, 1e-4);
    for (Vision vision : color_vision::kVisions) {
        const Linear white = color_vision::simulate(vision, {1, 1, 1});
        EXPECT_NEAR(color_vision::relativeLuminance(white), 1, 1e-3)
            << color_vision::nameOf(vision);
    }
    EXPECT_NEAR(color_vision::contrastRatio({1, 1, 1}, {0, 0, 0}), 21, 1e-9);
    EXPECT_NEAR(color_vision::labOf({1, 1, 1}).L, 100, 1e-3);
    // Red and green, which a deuteranope confuses, come close together.
    const Linear red = color_vision::simulate(Vision::Deuteranopia, {0.8, 0.1, 0.1});
    const Linear green = color_vision::simulate(Vision::Deuteranopia, {0.3, 0.4, 0.1});
    EXPECT_LT(difference(red, green), 10);
}

class ColorBlindAssist : public testing::Test {
protected:
    void SetUp() override {
        auto created = platform::sdl::OffscreenCanvas::create(kWidth, kHeight, STARHOP_ASSETS_DIR);
        ASSERT_TRUE(created) << created.error();
        canvas = std::move(*created);
        run.store.setInt(starhop::Tutorial::saveKey, 1);
        run.store.setInt(starhop::PrivacyPolicy::PrivacyAgree_SaveKey, 1);
        run.store.setInt(starhop::Accessibility::ColorBlindAssist_SaveKey, 1);
        platform::EngineServices services = run.ownServices();
        services.backend.frame = canvas.get();
        run.restart(services);
        game_loop_testing::authoredAssets().loader.install(*run);
        run->loadScene("race");
        run.frames(2);
        platform::Button* start = platform::findButtonBoundTo(*run, "GameController.StartGame");
        ASSERT_NE(start, nullptr);
        ASSERT_EQ(run->input().press(*start), platform::InputRefusal::None);
        // The race has begun and every computer racer has appeared.
        for (int i = 0; i < 600 && !(starhop::GameController::isStarted && allBotsShown()); ++i)
            run.frames(1);
        ASSERT_TRUE(starhop::GameController::isStarted.get());
        ASSERT_TRUE(allBotsShown());
        run.frames(10);
    }

    bool allBotsShown() {
        auto bots = run->findComponents<starhop::Bot>();
        return bots.size() == 4 && std::all_of(bots.begin(), bots.end(), [](starhop::Bot* bot) {
                   auto* sprite = bot->getComponent<platform::SpriteRenderer>();
                   return sprite && sprite->visible;
               });
    }

    std::vector<starhop::Character*> racers() {
        std::vector<starhop::Character*> all;
        all.push_back(starhop::Player::GetInstance());
        for (starhop::Bot* bot : run->findComponents<starhop::Bot>())
            all.push_back(bot);
        return all;
    }

    // The frame as it stands, with the assistance on or off; a frame of no time lets the
    // marks follow without anything moving. The mini-map's icons are spread up the strip,
    // as when the racers are apart, so that each is seen whole.
    Picture shot(bool assisted) {
        starhop::Accessibility::colorBlindAssistShown = assisted;
        run->runFrame(0);
        const auto all = racers();
        for (std::size_t i = 0; i < all.size(); ++i)
            starhop::MiniMap::UpdatePosition(0.1f + 0.2f * static_cast<float>(i), *all[i], false);
        canvas->paint(*run);
        return canvas->picture();
    }

    // Where the world painter draws a world position.
    Pixel onScreen(platform::Vec3 world) const {
        const auto* camera = run.engine->findComponent<platform::Camera>();
        const float half = camera->orthographicSize;
        const float aspect = platform::kReferenceResolution.x / platform::kReferenceResolution.y;
        const float ppu = std::min(kHeight / (2 * half), kWidth / (2 * half * aspect));
        const platform::Vec3 c = camera->transform().position();
        return {static_cast<int>(std::lround(kWidth / 2.0f + (world.x - c.x) * ppu)),
                static_cast<int>(std::lround(kHeight / 2.0f - (world.y - c.y) * ppu))};
    }
    float pixelsPerUnit() const {
        return static_cast<float>(onScreen({1, 0, 0}).x - onScreen({0, 0, 0}).x);
    }

    std::unique_ptr<platform::sdl::OffscreenCanvas> canvas;
    testing_support::TestEngine run{{}, false};
};

TEST_F(ColorBlindAssist, EveryTwoRacersDifferByColourOrShapeInEveryVision) {
    const Picture plain = shot(false);
    const Picture assisted = shot(true);
    const auto all = racers();
    const platform::UiLayout layout = platform::layoutUi(*run, kWidth, kHeight);
    const float ppu = pixelsPerUnit();
    const int markBox = static_cast<int>(std::lround(kMarkHalfBox * ppu));
    const int bodyRadius = static_cast<int>(std::lround(kBodyRadius * ppu));

    Closest closestOnRace;
    Closest closestOnMap;
    for (Vision vision : color_vision::kVisions) {
        const SeenPicture seenPlain(plain, vision);
        const SeenPicture seenAssisted(assisted, vision);
        std::vector<Seen> onRace;
        std::vector<Seen> onMap;
        for (starhop::Character* racer : all) {
            const std::string name = racer->gameObject().name();
            const Pixel centre = onScreen(racer->transform().position());
            std::vector<Linear> body;
            for (int dy = -bodyRadius; dy <= bodyRadius; ++dy)
                for (int dx = -bodyRadius; dx <= bodyRadius; ++dx)
                    if (dx * dx + dy * dy <= bodyRadius * bodyRadius &&
                        seenPlain.inside(centre.x + dx, centre.y + dy))
                        body.push_back(seenPlain.at(centre.x + dx, centre.y + dy));
            Seen race{name, mean(body), markMask(seenAssisted, seenPlain, centre, markBox)};
            EXPECT_GT(race.shape.size(), static_cast<std::size_t>(markBox * markBox / 2))
                << name << " carries a mark on the race in " << color_vision::nameOf(vision);
            onRace.push_back(std::move(race));

            const starhop::CharacterIcon* icon = nullptr;
            for (const starhop::CharacterIcon& entry :
                 starhop::MiniMap::instance.get()->characterIcons)
                if (entry.owner.get() == racer)
                    icon = &entry;
            ASSERT_NE(icon, nullptr) << name;
            const platform::UiElement* element = nullptr;
            for (const platform::UiElement& e : layout.elements)
                if (e.object == icon->icon.get())
                    element = &e;
            ASSERT_NE(element, nullptr) << name << "'s icon is laid out";
            const Pixel middle{
                static_cast<int>(std::lround(element->pixels.x + element->pixels.w / 2)),
                static_cast<int>(std::lround(element->pixels.y + element->pixels.h / 2))};
            const int half =
                static_cast<int>(std::ceil(std::max(element->pixels.w, element->pixels.h) / 2));
            const platform::Color tint = racer->iconClr;
            const Linear fill = color_vision::simulate(
                vision, {color_vision::toLinear(tint.r), color_vision::toLinear(tint.g),
                         color_vision::toLinear(tint.b)});
            Seen map{name, fill, colourMask(seenAssisted, middle, half, fill)};
            EXPECT_GT(map.shape.size(), static_cast<std::size_t>(half * half / 2))
                << name << "'s icon takes its mark in " << color_vision::nameOf(vision);
            onMap.push_back(std::move(map));
        }
        expectTellApart(onRace, vision, "on the race", closestOnRace);
        expectTellApart(onMap, vision, "on the mini-map", closestOnMap);
    }
    std::cout << "closest colours " << closestOnRace.what << ": " << closestOnRace.difference
              << "; marks overlap at most " << closestOnRace.mostShared << "\nclosest colours "
              << closestOnMap.what << ": " << closestOnMap.difference << "; marks overlap at most "
              << closestOnMap.mostShared << "\n";
}

TEST_F(ColorBlindAssist, TheObstaclesOutlineStandsOutFromTheSkyByThreeToOne) {
    const Picture plain = shot(false);
    const Picture assisted = shot(true);
    const float ppu = pixelsPerUnit();
    std::vector<Pixel> obstacles;
    for (const starhop::Obstacle* obstacle : run->findComponents<starhop::Obstacle>()) {
        const Pixel at = onScreen(obstacle->transform().position());
        if (at.x > 40 && at.y > 40 && at.x < kWidth - 40 && at.y < kHeight - 40)
            obstacles.push_back(at);
    }
    ASSERT_FALSE(obstacles.empty()) << "an obstacle is on screen";

    double least = 1e9;
    double leastWithout = 1e9;
    for (Vision vision : color_vision::kVisions) {
        const SeenPicture seenPlain(plain, vision);
        const SeenPicture seenAssisted(assisted, vision);
        // The sky is what most of the screen shows: the pixel of median brightness.
        std::vector<Linear> everything = seenPlain.all();
        std::nth_element(everything.begin(), everything.begin() + everything.size() / 2,
                         everything.end(), [](const Linear& p, const Linear& q) {
                             return color_vision::relativeLuminance(p) <
                                    color_vision::relativeLuminance(q);
                         });
        const Linear sky = everything[everything.size() / 2];
        for (const Pixel& at : obstacles) {
            const int box = static_cast<int>(std::lround(0.34f * ppu));
            std::vector<Linear> outline;
            std::vector<Linear> body;
            for (const Pixel& p : markMask(seenAssisted, seenPlain, at, box))
                outline.push_back(seenAssisted.at(at.x + p.x, at.y + p.y));
            const int inner = static_cast<int>(std::lround(0.15f * ppu));
            for (int dy = -inner; dy <= inner; ++dy)
                for (int dx = -inner; dx <= inner; ++dx)
                    body.push_back(seenPlain.at(at.x + dx, at.y + dy));
            ASSERT_FALSE(outline.empty())
                << "the obstacle at " << at.x << "," << at.y << " has an outline";
            // The ring is white within a navy edge: its bright part is what stands out.
            std::sort(outline.begin(), outline.end(), [](const Linear& p, const Linear& q) {
                return color_vision::relativeLuminance(p) > color_vision::relativeLuminance(q);
            });
            outline.resize(std::max<std::size_t>(1, outline.size() / 2));
            const double contrast = color_vision::contrastRatio(mean(outline), sky);
            EXPECT_GE(contrast, kLeastContrast) << color_vision::nameOf(vision);
            least = std::min(least, contrast);
            leastWithout = std::min(leastWithout, color_vision::contrastRatio(mean(body), sky));
        }
    }
    std::cout << "least contrast of the outline with the sky " << least
              << ", of the obstacle alone " << leastWithout << "\n";
}

}  // namespace
