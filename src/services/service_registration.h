#pragma once
// The component types of advertising, analytics and crash reporting, for scene data.

#include "platform/scene/component_registry.h"

namespace starhop {

void registerServiceComponents(platform::ComponentRegistry& registry);

}  // namespace starhop
