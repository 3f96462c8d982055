#pragma once
// What scene data may say about the coin wallet's labels.

namespace platform {
class ComponentRegistry;
}

namespace starhop {

void registerCoinComponents(platform::ComponentRegistry& registry);

}  // namespace starhop
