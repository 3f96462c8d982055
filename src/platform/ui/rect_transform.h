#pragma once
// The rectangle of a user-interface element around its object's position: its size and
// the pivot, as a fraction of the size, that the object's position stands on. The anchors
// say where in the parent's rectangle the element hangs: the position is an offset from
// the anchor point. On an axis where anchorMin and anchorMax differ, the element stretches
// between them instead, and its size on that axis is the span, whatever `size` says.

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
    // Fractions of the parent's rectangle from its bottom left; a root element's parent is
    // the screen.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};

    // In the element's own local coordinates: the pivot is the origin.
    Rect rect() const {
        return {-pivot.x * size.x, -pivot.y * size.y, (1 - pivot.x) * size.x,
                (1 - pivot.y) * size.y};
    }
};

}  // namespace platform
