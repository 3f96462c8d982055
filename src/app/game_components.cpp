#include "app/game_components.h"

#include "economy/coin_registration.h"
#include "localization/localization_registration.h"
#include "path/path_registration.h"
#include "privacy/privacy_registration.h"
#include "promo/promo_registration.h"
#include "race/race_registration.h"
#include "race/scenes_controller.h"
#include "racers/racer_registration.h"
#include "services/service_registration.h"

namespace starhop::app {

void registerGameComponents(platform::ComponentRegistry& registry) {
    registerPathComponents(registry);
    registerRacerComponents(registry);
    registerRaceComponents(registry);
    registerScenesController(registry);
    registerCoinComponents(registry);
    registerServiceComponents(registry);
    registerPromoComponents(registry);
    registerLocalizationComponents(registry);
    registerPrivacyComponents(registry);
}

}  // namespace starhop::app
