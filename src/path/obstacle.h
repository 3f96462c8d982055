#pragma once
// An obstacle circling one point of the path at a fixed radius and angular speed, trailing
// a fading tail. Angles are degrees: 0 is straight above the point, 90 to its right, so a
// growing angle goes clockwise on screen.

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/render/trail_renderer.h"

namespace starhop {

class Point;

class Obstacle : public platform::Component {
public:
    bool isClockWiseMovement = true;  // true: the angle grows
    float startDegrees = 0;
    float distToPoint = 1;
    float degreesPerSecond = 10;                   // of scaled time
    platform::Ref<platform::TrailRenderer> trail;  // its time is the length of the tail
    platform::Ref<starhop::Point> Point;

    // Also rescales the trail so that it spans the same arc whatever the speed; each call
    // rescales again.
    void SetData(bool clockwise, float fromDegrees, float radius, float speed);
    // Remembers the point and stands at the start angle.
    void Initialize(starhop::Point& point);
    // Starts orbiting from the start angle; the orbit lasts as long as the obstacle
    // (ObstacleOrbits).
    void DoMovementAroundPoint();

private:
    platform::Vec2 SetPositionWithDistanceRelativePoint(float degrees) const;
    void PlaceAt(float degrees);
};

}  // namespace starhop
