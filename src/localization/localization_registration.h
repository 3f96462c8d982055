#pragma once
// The localisation's component types, for scene data.

#include "platform/scene/component_registry.h"

namespace starhop {

void registerLocalizationComponents(platform::ComponentRegistry& registry);

}  // namespace starhop
