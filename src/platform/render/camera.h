#pragma once
// The scene's view: an orthographic camera at its object's position. Drawing is the
// backend's; this is what it reads.

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

class Camera : public Component {
public:
    float orthographicSize = 5;  // half the visible height, in world units
    Color backgroundColor{0, 0, 0, 1};
};

}  // namespace platform
