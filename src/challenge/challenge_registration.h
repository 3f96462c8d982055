#pragma once
// The challenge's component types, the race code's keeper and the friend's ghost, for scene
// data.

#include "platform/scene/component_registry.h"

namespace starhop {

void registerChallengeComponents(platform::ComponentRegistry& registry);

}  // namespace starhop
