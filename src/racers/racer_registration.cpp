#include "racers/racer_registration.h"

#include "platform/scene/component_registry.h"
#include "racers/bot.h"
#include "racers/character.h"
#include "racers/player.h"

namespace starhop {

void registerRacerComponents(platform::ComponentRegistry& registry) {
    registry.component<Character>("Character");
    registry.component<Player>("Player").base<Character>();
    registry.component<Bot>("Bot").base<Character>();
}

}  // namespace starhop
