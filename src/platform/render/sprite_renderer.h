#pragma once
// A picture drawn at its object: which sprite, tinted how, shown or hidden, and in front of
// or behind other pictures. Drawing is the backend's; this is what it reads.

#include "platform/component.h"
#include "platform/math.h"
#include "platform/scene/sprite.h"

namespace platform {

class SpriteRenderer : public Component {
public:
    Sprite sprite;
    Color color;
    bool visible = true;
    int sortingOrder = 0;  // higher draws in front
};

}  // namespace platform
