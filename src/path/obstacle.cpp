#include "path/obstacle.h"

#include <cassert>
#include <cmath>

#include "path/obstacle_orbits.h"
#include "path/point.h"

namespace starhop {

void Obstacle::SetData(bool clockwise, float fromDegrees, float radius, float speed) {
    isClockWiseMovement = clockwise;
    startDegrees = fromDegrees;
    distToPoint = radius;
    degreesPerSecond = speed;
    // A tail of T seconds at 90 degrees per second spans 90 T degrees; keep that arc.
    if (trail)
        trail->time *= std::abs(90.0f / degreesPerSecond);
}

void Obstacle::Initialize(starhop::Point& point) {
    Point = &point;
    PlaceAt(startDegrees);
}

void Obstacle::DoMovementAroundPoint() {
    ObstacleOrbits::Start(*this);
}

platform::Vec2 Obstacle::SetPositionWithDistanceRelativePoint(float degrees) const {
    assert(Point && "an obstacle orbits only once it knows its point");
    return ObstacleOrbits::PositionAround(Point->transform().position().xy(), degrees, distToPoint);
}

void Obstacle::PlaceAt(float degrees) {
    // Obstacles fly in the racers' plane, whatever depth their point is drawn at.
    const platform::Vec2 at = SetPositionWithDistanceRelativePoint(degrees);
    transform().setPosition({at.x, at.y, 0});
}

}  // namespace starhop
