#pragma once
// The obstacles' orbits, stepped together. Obstacles that begin to orbit one after the
// other, as a race starts all of its obstacles, share one routine, which moves each of them
// a frame on from state kept side by side: the same steps, at the same place among the
// routines, as a routine of each obstacle's own would take, without resuming hundreds of
// routines a frame. An orbit goes round the point, at the speed and radius, that its
// obstacle had when it began; it ends with its obstacle.

#include "platform/math.h"

namespace starhop {

class Obstacle;

namespace ObstacleOrbits {

// Where an obstacle at this angle around this centre stands (angles as in Obstacle).
platform::Vec2 PositionAround(platform::Vec2 centre, float degrees, float radius);

// Takes the obstacle's first step from its start angle now, the next in the next frame's
// routines, and so on every frame.
void Start(Obstacle& obstacle);

}  // namespace ObstacleOrbits

}  // namespace starhop
