#pragma once
// The rectangle of a user-interface element around its object's position: its size and
// the pivot, as a fraction of the size, that the object's position stands on.

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

struct Rect {
    float xMin = 0;
    float yMin = 0;
    float xMax = 0;
    float yMax = 0;
};

class RectTransform : public Component {
public:
    Vec2 size{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    // In the element's own local coordinates: the pivot is the origin.
    Rect rect() const {
        return {-pivot.x * size.x, -pivot.y * size.y, (1 - pivot.x) * size.x,
                (1 - pivot.y) * size.y};
    }
};

}  // namespace platform
