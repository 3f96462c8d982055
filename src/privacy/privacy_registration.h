#pragma once
// The scene data of the privacy-policy window and its texts.

namespace platform {
class ComponentRegistry;
}

namespace starhop {

void registerPrivacyComponents(platform::ComponentRegistry& registry);

}  // namespace starhop
