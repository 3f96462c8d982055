#pragma once
// Scene data of the cross-promotion: the offer loader and the offer window.

#include "platform/scene/component_registry.h"

namespace starhop {

void registerPromoComponents(platform::ComponentRegistry& registry);

}  // namespace starhop
