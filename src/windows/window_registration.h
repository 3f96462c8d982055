#pragma once
// The windows' component types, for scene data.

#include "platform/scene/component_registry.h"

namespace starhop {

void registerWindowComponents(platform::ComponentRegistry& registry);

}  // namespace starhop
