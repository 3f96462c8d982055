#pragma once
// The designer's description of one obstacle of a point: where it starts on its orbit,
// how far out it circles and how fast, and which way.

namespace starhop {

struct ObstacleData {
    float startDegress = 0;   // 0 is straight above the point; growing angles go clockwise
    float distToPoint = 0;    // orbit radius in world units
    float perSecDegress = 0;  // degrees per second of scaled time; never 0
    bool clockWiseMovement = false;
};

}  // namespace starhop
