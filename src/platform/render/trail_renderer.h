#pragma once
// A fading tail behind a moving object; its length is the time a point of it stays
// visible. Drawing is the backend's; this is what it reads.

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

class TrailRenderer : public Component {
public:
    float time = 1;      // seconds of scaled time
    float width = 0.1f;  // world units
    Color color;
    bool emitting = true;
};

}  // namespace platform
