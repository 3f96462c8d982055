#pragma once
// The designer's description of one point of the path, by its index along the path.

#include <vector>

#include "path/obstacle_data.h"
#include "platform/math.h"

namespace starhop {

struct PointData {
    // x: the largest extra horizontal offset; y: the largest extra vertical gap on top of
    // the generator's yStep. Both are drawn from 0 up to the value.
    platform::Vec2 poitionScatter;
    std::vector<ObstacleData> obstacleDatas;  // in the order in which they are created
};

}  // namespace starhop
