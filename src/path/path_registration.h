#pragma once
// What scene data may say about the path: its components with their authored fields, the
// point and obstacle records, and the checks a race scene must pass before it lives.

namespace platform {
class ComponentRegistry;
}

namespace starhop {

void registerPathComponents(platform::ComponentRegistry& registry);

}  // namespace starhop
