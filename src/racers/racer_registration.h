#pragma once
// What scene data may say about the racers.

namespace platform {
class ComponentRegistry;
}

namespace starhop {

void registerRacerComponents(platform::ComponentRegistry& registry);

}  // namespace starhop
