#include "platform/physics/physics_layers.h"

#include "platform/engine.h"
#include "platform/physics/physics_world.h"

namespace platform {

void PhysicsLayers::onCreated() {
    PhysicsWorld& world = gameObject().engine().physics();
    // The world outlives scenes: what an earlier scene kept apart touches again here.
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b)
            world.setLayersTouch(a, b, true);
    for (const LayerPair& pair : apart)
        world.setLayersTouch(pair.a, pair.b, false);
}

}  // namespace platform
