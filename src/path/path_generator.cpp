/*
 * Builds a race's path when the component is created: it settles a recipe, orders the point data,
 * picks a length, then instantiates the points as children of the path manager's object. The
 * recipe comes from nextPath when one is set there, otherwise from the current count of Win. The
 * class-wide planetSpriteI carries the picture cycle across instances, and lastBuilt receives the
 * recipe in use. pointDatas must be in its final order before Generate reads it, and the picture
 * index must be recorded before Generate moves it on.
 */
#include "path/path_generator.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <string>
#include <utility>

#include "path/obstacle.h"
#include "path/path_manager.h"
#include "path/point.h"
#include "platform/dev_log.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "race/tutorial.h"
#include "windows/win.h"

namespace starhop {

void PathGenerator::onCreated() {
    // Taking the recipe empties nextPath, so it shapes one path and does not carry over to the
    // next creation.
    const std::optional<PathRecipe> given = std::exchange(nextPath.get(), std::nullopt);
    PathRecipe built{.finishedRaces = given ? given->finishedRaces : Win::GetWinKatka(),
                     .pointOrder = {},
                     .planetPicture = 0};
    if (given) {
        // A refused order leaves built.pointOrder empty, so lastBuilt describes the order really
        // in use. A given recipe also rules out shuffling, even when its order is empty.
        if (Arrange(given->pointOrder))
            built.pointOrder = given->pointOrder;
        planetSpriteI = PlanetSprites.empty()
                            ? 0
                            : given->planetPicture % static_cast<int>(PlanetSprites.size());
    } else if (randomize && !Tutorial::IsActive() && built.finishedRaces > 3) {
        built.pointOrder = Shuffle();
    }
    built.planetPicture = planetSpriteI;
    Generate(PathLength(built.finishedRaces));
    lastBuilt = std::move(built);
}

// Place p of the result takes entry order[p], so {2, 0, 1} puts entry 2 first. The result grows in
// a separate vector, so a refusal part-way leaves pointDatas as it was.
bool PathGenerator::Arrange(const std::vector<int>& order) {
    if (order.empty())
        return false;
    std::vector<PointData> arranged;
    std::vector<bool> taken(pointDatas.size(), false);
    for (int index : order) {
        const auto i = static_cast<std::size_t>(index);
        // Equal size, indices in range and no repeats together make the order a full permutation.
        // The range tests stand before taken[i] because they guard that access.
        if (order.size() != pointDatas.size() || index < 0 || i >= pointDatas.size() || taken[i]) {
            platform::engine().log().error("path: the given point order does not fit the " +
                                           std::to_string(pointDatas.size()) +
                                           " point data; the path keeps its own");
            return false;
        }
        taken[i] = true;
        arranged.push_back(pointDatas[i]);
    }
    pointDatas = std::move(arranged);
    return true;
}

// Fisher-Yates from the back: each round draws k among the first n places and settles the last of
// them. The returned order, given to Arrange with the same authored data, reproduces this
// arrangement.
std::vector<int> PathGenerator::Shuffle() {
    platform::StrongRandom& strong = platform::engine().strongRandom();
    std::size_t n = pointDatas.size();
    // Which authored entry each place holds, moved with the entries.
    std::vector<int> order(pointDatas.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    while (n > 1) {
        // Only bytes below the largest multiple of n keep every remainder equally likely.
        const unsigned limit = 255u - (255u % static_cast<unsigned>(n));
        std::uint8_t b = 0;
        // For n = 10 the limit is 250: bytes 0 to 249 give each remainder 25 times, and 250 to 255
        // are drawn again.
        do {
            b = strong.byte();
        } while (b >= limit);
        const std::size_t k = b % n;
        --n;
        std::swap(pointDatas[k], pointDatas[n]);
        std::swap(order[k], order[n]);
    }
    return order;
}

int PathGenerator::PathLength(int finishedRaces) const {
    // Drawn before the fixed cases are looked at, so this call to the general random source
    // happens whatever length is returned.
    const int random = platform::engine().random().range(minPoints, maxPoints);
    // The lower bound is tested first, so a table too short for minPoints gives its
    // longest path rather than no defined result.
    const int longest = static_cast<int>(pointDatas.size()) - 1;
    const int count = random < minPoints ? minPoints : std::min(random, longest);
    if (Tutorial::IsActive())
        return 4;
    // These lengths are not capped by longest, so pointDatas needs at least that many entries.
    switch (finishedRaces) {
        case 1:
            return 5;
        case 2:
            return 7;
        case 3:
            return 10;
        default:
            return count;
    }
}

void PathGenerator::Generate(int count) {
    platform::Random& random = platform::engine().random();
    platform::GameObject& parent = pathManager->gameObject();
    platform::Vec3 previous;
    for (int i = 0; i < count; ++i) {
        assert(static_cast<std::size_t>(i) < pointDatas.size() && "a point without its data");
        const PointData& data = pointDatas[static_cast<std::size_t>(i)];
        platform::Vec3 at;
        if (i > 0) {
            // Height builds on the previous point, but x starts afresh around 0. With xStep 12,
            // yStep 1, scatter (3, 2) and a previous y of 5, y falls between 6 and 8 and x between
            // -12 and 15.
            const platform::Vec2 scatter = data.poitionScatter;
            // Drawn in this order: the vertical extra, the spread, the horizontal extra.
            at.y = previous.y + yStep + random.range(0.0f, scatter.y);
            at.x = random.range(-xStep, xStep);
            at.x += random.range(0.0f, scatter.x);
            at.z = previous.z;
        }
        Point& point = pointTemplate.instantiate(&parent, at);
        previous = point.transform().position();
        point.IsStart = i == 0;
        point.IsFinish = i == count - 1;

        if (!point.IsStart) {
            for (const ObstacleData& obstacle : data.obstacleDatas)
                point.AddObstaclesForGenerator().SetData(
                    obstacle.clockWiseMovement, obstacle.startDegress, obstacle.distToPoint,
                    obstacle.perSecDegress);
            point.UpdateObstacleList();
            point.SetPositionsOfObstacles();
        }

        // The picture is chosen before the index moves on. With 3 pictures and the index at 0, a
        // path of 5 points gives its middle points pictures 1, 2 and 0, and leaves the index at 2.
        point.spriteRenderer->sprite = PictureOf(point);
        // Start and finish use up a place in the cycle as well.
        if (++planetSpriteI.get() >= static_cast<int>(PlanetSprites.size()))
            planetSpriteI = 0;
    }
    // The list is collected once all points exist, and before TracePath, which reads it.
    pathManager->UpdatePointList();
    TracePath();
}

platform::Sprite PathGenerator::PictureOf(const Point& point) const {
    if (point.IsStart)
        return startSprite;
    if (point.IsFinish)
        return finishSprite;
    const auto index = static_cast<std::size_t>(planetSpriteI.get());
    assert(index < PlanetSprites.size() && "the planet pictures ran out");
    return PlanetSprites[index];
}

void PathGenerator::TracePath() const {
    platform::Engine& engine = platform::engine();
    if (!engine.tracing())
        return;
    platform::TraceFields points = platform::TraceFields::array();
    for (const platform::Ref<Point>& point : pathManager->points) {
        const platform::Vec3 at = point->transform().position();
        points.push_back(
            {{"x", at.x}, {"y", at.y}, {"z", at.z}, {"obstacles", point->obstacleList.size()}});
    }
    engine.trace("path", {{"points", std::move(points)}});
}

}  // namespace starhop
