#pragma once
// What scene data may say about coins and skins.

namespace platform {
class ComponentRegistry;
}

namespace starhop {

void registerEconomyComponents(platform::ComponentRegistry& registry);

}  // namespace starhop
