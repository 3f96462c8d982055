#include "app/game_components.h"

#include "audio/audio_registration.h"
#include "challenge/challenge_registration.h"
#include "economy/economy_registration.h"
#include "localization/localization_registration.h"
#include "path/path_registration.h"
#include "privacy/privacy_registration.h"
#include "promo/promo_registration.h"
#include "race/race_registration.h"
#include "racers/racer_registration.h"
#include "services/service_registration.h"
#include "windows/window_registration.h"

namespace starhop::app {

// Every game folder's one registration, in an order in which a component's base is known
// before the component: the windows before the race's windows.
void registerGameComponents(platform::ComponentRegistry& registry) {
    registerPathComponents(registry);
    registerEconomyComponents(registry);
    registerRacerComponents(registry);
    registerWindowComponents(registry);
    registerAudioComponents(registry);
    registerRaceComponents(registry);
    registerServiceComponents(registry);
    registerPromoComponents(registry);
    registerLocalizationComponents(registry);
    registerPrivacyComponents(registry);
    registerChallengeComponents(registry);
}

}  // namespace starhop::app
