#pragma once
// The scene data of the engine's sound sources.

namespace platform {

class ComponentRegistry;

void registerSoundComponents(ComponentRegistry& registry);

}  // namespace platform
