#pragma once
// The race flow's component types, with the windows and the audio it stands on, for scene
// data.

#include "platform/scene/component_registry.h"

namespace starhop {

void registerRaceComponents(platform::ComponentRegistry& registry);

}  // namespace starhop
