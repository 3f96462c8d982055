#pragma once
// Points, paths and racers built in code, shaped like the authored point template: a
// point with its parking slots around it, two line markers and an obstacle group.

#include <string>
#include <vector>

#include "path/obstacle.h"
#include "path/path_manager.h"
#include "path/point.h"
#include "path/stop_point.h"
#include "path/stop_points_container.h"
#include "platform/engine.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"

namespace path_testing {

// Where slot i stands relative to its point: a ring below the planet, each a little deeper.
inline platform::Vec3 slotOffset(int i) {
    return {-1.0f + 0.5f * static_cast<float>(i), -1.2f, 0.1f * static_cast<float>(i + 1)};
}

inline starhop::Point& buildPoint(platform::Engine& engine, platform::Vec3 at,
                                  platform::GameObject* parent = nullptr, int slots = 5) {
    platform::GameObject& object = engine.createObject("Point", parent);
    object.transform().setPosition(at);
    auto& point = object.addComponent<starhop::Point>();
    point.spriteRenderer = &object.addComponent<platform::SpriteRenderer>();
    point.spriteRenderer->color = {1, 0.9f, 0.8f, 1};
    point.inactiveColor = {0.4f, 0.4f, 0.4f, 1};
    point.lineRenderer =
        &engine.createObject("Line", &object).addComponent<platform::LineRenderer>();

    platform::GameObject& ring = engine.createObject("Slots", &object);
    auto& container = ring.addComponent<starhop::StopPointsContainer>();
    for (int i = 0; i < slots; ++i) {
        platform::GameObject& slot = engine.createObject("Slot" + std::to_string(i), &ring);
        slot.transform().setLocalPosition(slotOffset(i));
        container.stopPoints.emplace_back(&slot.addComponent<starhop::StopPoint>());
    }
    point.stopPointsContainer = &container;

    for (const char* name : {"Dot0", "Dot1"})
        point.dots.emplace_back(&engine.createObject(name, &object));
    point.obstacleGroup = &engine.createObject("Obstacles", &object);
    return point;
}

// A path manager holding the given points, collected and initialised.
struct BuiltPath {
    starhop::PathManager* manager = nullptr;
    std::vector<starhop::Point*> points;
};

inline BuiltPath buildPath(platform::Engine& engine, const std::vector<platform::Vec3>& at,
                           int slots = 5) {
    BuiltPath path;
    platform::GameObject& object = engine.createObject("PathManager");
    path.manager = &object.addComponent<starhop::PathManager>();
    for (platform::Vec3 position : at)
        path.points.push_back(&buildPoint(engine, position, &object, slots));
    path.manager->UpdatePointList();
    path.manager->Initialize();
    return path;
}

inline starhop::Obstacle& buildObstacle(platform::Engine& engine, starhop::Point& point,
                                        bool clockwise, float startDegrees, float radius,
                                        float speed) {
    platform::GameObject& object = engine.createObject("Obstacle", point.obstacleGroup.get());
    auto& obstacle = object.addComponent<starhop::Obstacle>();
    obstacle.SetData(clockwise, startDegrees, radius, speed);
    return obstacle;
}

}  // namespace path_testing
