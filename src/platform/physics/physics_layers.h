#pragma once
// Which collision layers of a scene never make trigger contacts with each other, e.g. the
// obstacles among themselves. Set when the scene's object is created; every other pair of
// layers touches.

#include <vector>

#include "platform/component.h"

namespace platform {

struct LayerPair {
    int a = 0;
    int b = 0;
};

class PhysicsLayers : public Component {
public:
    std::vector<LayerPair> apart;

protected:
    void onCreated() override;
};

}  // namespace platform
