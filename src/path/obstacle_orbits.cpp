#include "path/obstacle_orbits.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "path/obstacle.h"
#include "path/point.h"
#include "platform/class_wide.h"
#include "platform/engine.h"

namespace starhop::ObstacleOrbits {
namespace {

struct Orbit {
    std::weak_ptr<void> obstacleLife;
    platform::Transform* obstacle = nullptr;  // lives as long as obstacleLife
    platform::Ref<platform::GameObject> point;
    float degrees = 0;
    float degreesPerSecond = 0;
    float radius = 0;
    bool clockwise = true;

    // One frame on; false once the obstacle has gone.
    bool advance(float scaledDelta) {
        if (obstacleLife.expired())
            return false;
        const float step = degreesPerSecond * scaledDelta;
        degrees += clockwise ? step : -step;
        const platform::GameObject* centre = point.get();
        assert(centre && "an obstacle orbits only once it knows its point");
        if (!centre)
            return true;
        // Obstacles fly in the racers' plane, whatever depth their point is drawn at.
        const platform::Vec2 at =
            PositionAround(centre->transform().position().xy(), degrees, radius);
        obstacle->setPosition({at.x, at.y, 0});
        return true;
    }
};

// The orbits that one routine steps, in the order they began.
struct Group {
    std::vector<Orbit> orbits;
    platform::RoutineHandle routine;
    std::uint64_t startFrame = 0;

    // Every orbit a frame on; false once every obstacle has gone.
    bool advance() {
        const float scaledDelta = platform::engine().clock().scaledDelta;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < orbits.size(); ++i) {
            if (!orbits[i].advance(scaledDelta))
                continue;
            if (kept != i)
                orbits[kept] = std::move(orbits[i]);
            ++kept;
        }
        orbits.erase(orbits.begin() + static_cast<std::ptrdiff_t>(kept), orbits.end());
        return kept > 0;
    }
};

// The group that an orbit beginning now may join: the last begun, while its routine is the
// newest of all and has not yet run in a frame of its own.
platform::ClassWide<std::weak_ptr<Group>> joinable{};

// The routine holds its group: it lives until the last of its obstacles has gone.
platform::Routine orbitTogether(std::shared_ptr<Group> group) {
    do
        co_await platform::NextFrame{};
    while (group->advance());
}

}  // namespace

platform::Vec2 PositionAround(platform::Vec2 centre, float degrees, float radius) {
    const float radians = degrees * platform::kDegToRad;
    return {centre.x + std::sin(radians) * radius, centre.y + std::cos(radians) * radius};
}

void Start(Obstacle& obstacle) {
    platform::Engine& engine = platform::engine();
    Orbit orbit{.obstacleLife = obstacle.lifeToken(),
                .obstacle = &obstacle.transform(),
                .point = obstacle.Point ? &obstacle.Point->gameObject() : nullptr,
                .degrees = obstacle.startDegrees,
                .degreesPerSecond = obstacle.degreesPerSecond,
                .radius = obstacle.distToPoint,
                .clockwise = obstacle.isClockWiseMovement};
    // A routine runs up to its first wait as it starts.
    orbit.advance(engine.clock().scaledDelta);

    std::shared_ptr<Group> group = joinable->lock();
    if (group && group->startFrame == engine.clock().frame &&
        engine.routines().isNewest(group->routine)) {
        group->orbits.push_back(std::move(orbit));
        return;
    }
    group = std::make_shared<Group>();
    group->startFrame = engine.clock().frame;
    group->orbits.push_back(std::move(orbit));
    // No component owns the routine: it ends of itself once its obstacles have gone.
    group->routine = engine.routines().start(orbitTogether(group), group);
    joinable = group;
}

}  // namespace starhop::ObstacleOrbits
