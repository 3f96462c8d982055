#pragma once
// The audio's component types, the engine's sound sources among them, for scene data.

#include "platform/scene/component_registry.h"

namespace starhop {

void registerAudioComponents(platform::ComponentRegistry& registry);

}  // namespace starhop
