// The numbers of the race's head-up display (the coins, the point reached, the countdown)
// stand on the race itself, where a bright planet or the dark sky may pass behind them:
// each keeps WCAG's 4.5:1 against what lies around its glyphs, on white as on black.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/coin_count.h"
#include "platform/sdl/drawing_fixture.h"
#include "race/count_down_window.h"
#include "racers/mini_map.h"
#include "support/color_vision.h"
#include "windows/authored_race.h"

namespace {

using color_vision::Linear;
using platform::sdl::Picture;

constexpr double kLeastContrast = 4.5;

// What the label draws its words with, as authored.
struct Look {
    platform::Color color;
    int fontSize = 0;
    float outline = 0;
    platform::Color outlineColor;
};

struct HudNumber {
    std::string name;
    Look text;
};

std::vector<HudNumber> authoredHudNumbers() {
    game_loop_testing::AuthoredRaceRun race;
    race.frames(1);
    std::vector<HudNumber> numbers;
    auto take = [&](const char* name, const platform::Text* text) {
        ASSERT_NE(text, nullptr) << name;
        numbers.push_back({name, {text->color, text->fontSize, text->outline, text->outlineColor}});
    };
    const auto* coins = race.engine().findComponent<starhop::CoinCount>();
    const auto* map = starhop::MiniMap::instance.get();
    const auto* countDown = race.engine().findComponent<starhop::CountDownWindow>(true);
    EXPECT_TRUE(coins && map && countDown);
    if (coins)
        take("coins", coins->count.get());
    if (map)
        take("point reached", map->pointCount.get());
    if (countDown)
        take("countdown", countDown->currentNumberText.get());
    return numbers;
}

Linear linearOf(std::uint32_t pixel) {
    return {color_vision::toLinear(drawing_testing::red(pixel) / 255.0),
            color_vision::toLinear(drawing_testing::green(pixel) / 255.0),
            color_vision::toLinear(drawing_testing::blue(pixel) / 255.0)};
}

// Each number in a row of its own, on a black, a white and a gold plate side by side: the
// scene is loaded once.
constexpr const char* kPlates[] = {"[0, 0, 0, 1]", "[1, 1, 1, 1]", "[0.95, 0.75, 0.4, 1]"};
constexpr int kCellWidth = 360;  // reference units, 180 pixels on the canvas
constexpr int kCellHeight = 640;

std::string colour(platform::Color c) {
    return "[" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ", " + std::to_string(c.a) + "]";
}

std::string sceneOf(const std::vector<HudNumber>& numbers) {
    std::string objects;
    for (std::size_t row = 0; row < numbers.size(); ++row) {
        const Look& t = numbers[row].text;
        for (std::size_t column = 0; column < std::size(kPlates); ++column) {
            const std::string at = "[" + std::to_string(-kCellWidth + kCellWidth * int(column)) +
                                   ", " + std::to_string(kCellHeight - kCellHeight * int(row)) +
                                   ", 0]";
            const std::string size =
                "[" + std::to_string(kCellWidth) + ", " + std::to_string(kCellHeight) + "]";
            if (!objects.empty())
                objects += ", ";
            objects += R"({"id": "plate)" + std::to_string(row) + std::to_string(column) +
                       R"(", "position": )" + at + R"(, "components": [
                {"type": "RectTransform", "fields": {"size": )" +
                       size + R"(}},
                {"type": "Image", "fields": {"color": )" +
                       kPlates[column] + R"(}},
                {"type": "Text", "fields": {"text": "1 / 20", "fontSize": )" +
                       std::to_string(t.fontSize) + R"(, "color": )" + colour(t.color) +
                       R"(, "outline": )" + std::to_string(t.outline) + R"(, "outlineColor": )" +
                       colour(t.outlineColor) + "}}]}";
        }
    }
    return objects;
}

class HudNumbers : public drawing_testing::Drawing {};

TEST_F(HudNumbers, EveryNumberKeepsItsContrastAgainstBrightAndDarkAlike) {
    const std::vector<HudNumber> numbers = authoredHudNumbers();
    ASSERT_EQ(numbers.size(), 3u);
    load(sceneOf(numbers), 540, 960);
    const Picture drawn = paint();
    const int cellW = kCellWidth / 2;
    const int cellH = kCellHeight / 2;
    for (std::size_t row = 0; row < numbers.size(); ++row) {
        const HudNumber& number = numbers[row];
        SCOPED_TRACE(number.name);
        const Linear ink{color_vision::toLinear(number.text.color.r),
                         color_vision::toLinear(number.text.color.g),
                         color_vision::toLinear(number.text.color.b)};
        const int top = static_cast<int>(row) * cellH;
        // The glyphs are wherever any ink shows on black; their surroundings, the pixels
        // next to them. On each plate the surroundings must stand apart from the ink.
        auto isGlyph = [&](int x, int y) {
            return x >= 0 && y >= top && x < cellW && y < top + cellH &&
                   color_vision::relativeLuminance(linearOf(drawn.at(x, y))) > 0.01;
        };
        for (std::size_t column = 1; column < std::size(kPlates); ++column) {
            SCOPED_TRACE(kPlates[column]);
            const int left = static_cast<int>(column) * cellW;
            int around = 0;
            int apart = 0;
            for (int y = top + 1; y + 1 < top + cellH; ++y) {
                for (int x = 1; x + 1 < cellW; ++x) {
                    if (isGlyph(x, y) || !(isGlyph(x - 1, y) || isGlyph(x + 1, y) ||
                                           isGlyph(x, y - 1) || isGlyph(x, y + 1)))
                        continue;
                    ++around;
                    apart += color_vision::contrastRatio(ink, linearOf(drawn.at(left + x, y))) >=
                             kLeastContrast;
                }
            }
            ASSERT_GT(around, 30) << "the number is drawn";
            EXPECT_GE(apart, around * 9 / 10)
                << apart << " of the " << around << " pixels around the glyphs stand apart";
        }
    }
}

}  // namespace
