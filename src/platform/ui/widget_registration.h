#pragma once
// The scene data of the engine's user-interface widgets.

namespace platform {

class ComponentRegistry;

void registerWidgetComponents(ComponentRegistry& registry);

}  // namespace platform
