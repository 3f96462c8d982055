// The player's colour-blind mark is a shape of its own: no obstacle, whose assisted outline
// is a ring, and no computer racer wears one like it. Shapes are compared as their pictures'
// silhouettes, each cropped to what it covers and set on one grid, so size plays no part.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/sdl/picture.h"

namespace {

constexpr int kGrid = 32;
constexpr std::size_t kCells = static_cast<std::size_t>(kGrid) * kGrid;
// Two silhouettes of one shape share nearly all their area; a square and a diamond, the
// closest two marks, about two thirds of it.
constexpr double kSameShape = 0.85;

using Silhouette = std::vector<bool>;

std::string fileOf(const std::string& sprite) {
    std::ifstream in(std::string(STARHOP_ASSETS_DIR) + "/sprites.json");
    const nlohmann::json catalogue = nlohmann::json::parse(in);
    return std::string(STARHOP_ASSETS_DIR) + "/" +
           catalogue.at(sprite).at("file").get<std::string>();
}

Silhouette silhouetteOf(const std::string& sprite) {
    auto picture = platform::sdl::readPicture(fileOf(sprite));
    EXPECT_TRUE(picture) << sprite;
    if (!picture)
        return {};
    const platform::sdl::Picture& p = *picture;
    auto covered = [&](int x, int y) { return (p.at(x, y) & 0xFF) > 127; };
    int left = p.width, right = -1, top = p.height, bottom = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (covered(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    Silhouette grid(kCells);
    if (right < left)
        return grid;
    for (int gy = 0; gy < kGrid; ++gy)
        for (int gx = 0; gx < kGrid; ++gx)
            grid[static_cast<std::size_t>(gy) * kGrid + static_cast<std::size_t>(gx)] =
                covered(left + (right - left) * (2 * gx + 1) / (2 * kGrid),
                        top + (bottom - top) * (2 * gy + 1) / (2 * kGrid));
    // A shape is its outline filled: a ring is a disc, as an outline drawn round one is.
    std::vector<bool> outside(grid.size());
    std::vector<int> todo;
    for (int i = 0; i < kGrid; ++i)
        for (int at : {i, (kGrid - 1) * kGrid + i, i * kGrid, i * kGrid + kGrid - 1})
            todo.push_back(at);
    while (!todo.empty()) {
        const int at = todo.back();
        todo.pop_back();
        const auto i = static_cast<std::size_t>(at);
        if (grid[i] || outside[i])
            continue;
        outside[i] = true;
        const int x = at % kGrid;
        const int y = at / kGrid;
        if (x > 0)
            todo.push_back(at - 1);
        if (x + 1 < kGrid)
            todo.push_back(at + 1);
        if (y > 0)
            todo.push_back(at - kGrid);
        if (y + 1 < kGrid)
            todo.push_back(at + kGrid);
    }
    for (std::size_t i = 0; i < grid.size(); ++i)
        grid[i] = !outside[i];
    return grid;
}

double shared(const Silhouette& a, const Silhouette& b) {
    std::size_t both = 0;
    std::size_t either = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    return either ? static_cast<double>(both) / static_cast<double>(either) : 1;
}

// The marks as the race scene gives them: the player's first, then the computer racers'.
std::vector<std::string> authoredMarks() {
    std::ifstream in(std::string(STARHOP_ASSETS_DIR) + "/scenes/race.json");
    const nlohmann::json scene = nlohmann::json::parse(in);
    std::vector<std::string> marks;
    for (const auto& object : scene.at("objects")) {
        bool isMark = false;
        std::string sprite;
        for (const auto& component : object.at("components")) {
            if (component.at("type") == "ColorBlindMark")
                isMark = true;
            if (component.at("type") == "SpriteRenderer")
                sprite = component.at("fields").at("sprite");
        }
        if (isMark)
            marks.push_back(sprite);
    }
    return marks;
}

TEST(PlayerMark, IsAShapeThatNoObstacleAndNoComputerRacerShares) {
    const std::vector<std::string> marks = authoredMarks();
    ASSERT_EQ(marks.size(), 5u) << "the player and four computer racers";
    const Silhouette player = silhouetteOf(marks.front());
    EXPECT_LT(shared(player, silhouetteOf("obstacleOutline")), kSameShape)
        << marks.front() << " against the obstacles' outline";
    for (const char* obstacle : {"obstacle", "obstacleRock"})
        EXPECT_LT(shared(player, silhouetteOf(obstacle)), kSameShape) << obstacle;
    for (std::size_t i = 1; i < marks.size(); ++i)
        EXPECT_LT(shared(player, silhouetteOf(marks[i])), kSameShape) << marks[i];
    // The comparison knows a ring for what it is, whatever its width: the lesson's tap ring
    // has the outline's shape.
    EXPECT_GT(shared(silhouetteOf("obstacleOutline"), silhouetteOf("tapRing")), kSameShape);
}

}  // namespace
