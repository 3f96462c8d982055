#pragma once
// A line drawing through a list of world positions, e.g. the link from one point to the
// next. Drawing is the backend's; this is what it reads.

#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

class LineRenderer : public Component {
public:
    std::vector<Vec3> positions;
    float width = 0.1f;  // world units
    Color color;
    bool enabled = true;
};

}  // namespace platform
