#pragma once
// Every component type of the game, by subsystem, in one registry for the scene loader.

#include "platform/scene/component_registry.h"

namespace starhop::app {

void registerGameComponents(platform::ComponentRegistry& registry);

}  // namespace starhop::app
