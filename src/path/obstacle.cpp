#include "path/obstacle.h"

#include <cassert>
#include <cmath>

#include "path/point.h"
#include "platform/engine.h"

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
    startRoutine(Orbit());
}

platform::Vec2 Obstacle::SetPositionWithDistanceRelativePoint(float degrees) const {
    assert(Point && "an obstacle orbits only once it knows its point");
    const float radians = degrees * platform::kDegToRad;
    const platform::Vec2 centre = Point->transform().position().xy();
    return {centre.x + std::sin(radians) * distToPoint, centre.y + std::cos(radians) * distToPoint};
}

void Obstacle::PlaceAt(float degrees) {
    // Obstacles fly in the racers' plane, whatever depth their point is drawn at.
    const platform::Vec2 at = SetPositionWithDistanceRelativePoint(degrees);
    transform().setPosition({at.x, at.y, 0});
}

platform::Routine Obstacle::Orbit() {
    float degrees = startDegrees;
    for (;;) {
        const float step = degreesPerSecond * platform::engine().clock().scaledDelta;
        degrees += isClockWiseMovement ? step : -step;
        PlaceAt(degrees);
        co_await platform::NextFrame{};
    }
}

}  // namespace starhop
