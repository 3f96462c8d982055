#pragma once
// A picture of the user interface: a sprite, a tint, and how much of it is drawn.

#include "platform/component.h"
#include "platform/math.h"
#include "platform/scene/sprite.h"

namespace platform {

class Image : public Component {
public:
    Sprite sprite;
    Color color{1, 1, 1, 1};
    // 0 to 1 of the picture drawn, from the bottom up; 1 draws it whole.
    float fillAmount = 1;

    // Gives the element's rectangle the sprite's own size in pixels.
    void SetNativeSize();
};

}  // namespace platform
