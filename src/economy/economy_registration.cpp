#include "economy/economy_registration.h"

#include <string>

#include "economy/skin_item_config.h"
#include "economy/skins.h"
#include "platform/scene/component_registry.h"

namespace starhop {
namespace {

using platform::Refusal;

Refusal checkSkins(const Skins& skins) {
    if (skins.SkinItemConfigs.empty())
        return std::string("SkinItemConfigs needs at least one skin (index 0 is chosen first)");
    for (std::size_t i = 0; i < skins.SkinItemConfigs.size(); ++i) {
        const SkinItemConfig::Data& data = skins.SkinItemConfigs[i].data;
        const std::string at = "SkinItemConfigs[" + std::to_string(i) + "].data";
        if (!data.content)
            return at + ".content names no picture";
        if (!data.enemy)
            return at + ".enemy names no picture";
        if (data.price < 0)
            return at + ".price is not negative, got " + std::to_string(data.price);
    }
    return std::nullopt;
}

}  // namespace

void registerEconomyComponents(platform::ComponentRegistry& registry) {
    registry.record<SkinItemConfig::Data>("SkinItemConfig.Data")
        .field("content", &SkinItemConfig::Data::content)
        .field("enemy", &SkinItemConfig::Data::enemy)
        .field("price", &SkinItemConfig::Data::price);
    registry.record<SkinItemConfig>("SkinItemConfig").field("data", &SkinItemConfig::data);

    registry.component<Skins>("Skins")
        .base<Window>()
        .field("SkinItemConfigs", &Skins::SkinItemConfigs)
        .check(checkSkins);
}

}  // namespace starhop
