/*
 * Runs one point's obstacles and parks racers on its slots. New obstacles go under obstacleGroup
 * and into obstacleList, which a fresh search of the children can replace. SetPositionsOfObstacles
 * makes that search before initialising them, and StartMovingOfObstacles then works from the
 * stored list. Parking ties the racer to the point and the slot, and reports it to the trace.
 */
#include "path/point.h"

#include <cassert>

#include "path/obstacle.h"
#include "path/path_manager.h"
#include "path/stop_point.h"
#include "path/stop_points_container.h"
#include "platform/engine.h"
#include "racers/character.h"

namespace starhop {

void Point::AddObstacle() {
    Obstacle& obstacle = obstacleTemplate.instantiate(obstacleGroup.get());
    obstacleList.emplace_back(&obstacle);
}

Obstacle& Point::AddObstaclesForGenerator() {
    AddObstacle();
    return *obstacleList.back();
}

void Point::UpdateObstacleList() {
    obstacleList.clear();
    for (Obstacle* obstacle : gameObject().getComponentsInChildren<Obstacle>())
        obstacleList.emplace_back(obstacle);
}

void Point::SetPositionsOfObstacles() {
    UpdateObstacleList();
    for (const platform::Ref<Obstacle>& obstacle : obstacleList)
        obstacle->Initialize(*this);
}

void Point::StartMovingOfObstacles() {
    // The list is not collected again here, so a reference that has become empty since then is
    // skipped.
    for (const platform::Ref<Obstacle>& obstacle : obstacleList)
        if (obstacle)
            obstacle->DoMovementAroundPoint();
}

void Point::MakeAsPassedByPlayer() {
    spriteRenderer->color = inactiveColor;
}

void Point::SetOnFirstFreeStopPoint(Character& character) {
    // Both racer fields are set before the slot search, so they change even when no slot is found.
    character.CurrentPointAt = this;
    character.NextPoint = NextPoint;
    StopPoint* slot = stopPointsContainer->GetTheFirstFree();
    // Every point holds a slot for each racer of the scene; the scene check makes sure.
    assert(slot && "a point with no free parking slot");
    if (!slot)
        return;
    slot->SetAsTaken(character);

    platform::Engine& engine = platform::engine();
    if (!engine.tracing())
        return;
    int slotIndex = 0;
    // The loop has no end test: it relies on slot having come from this same list.
    while (stopPointsContainer->stopPoints[static_cast<std::size_t>(slotIndex)] != slot)
        ++slotIndex;
    engine.trace(
        "park",
        {{"racer", character.gameObject().name()},
         {"point", PathManager::instance.get() ? PathManager::GetPointsCurrentIndex(*this) : 0},
         {"slot", slotIndex}});
}

}  // namespace starhop
