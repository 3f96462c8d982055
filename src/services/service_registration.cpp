#include "services/service_registration.h"

#include "services/crashlytics_init.h"

namespace starhop {

void registerServiceComponents(platform::ComponentRegistry& registry) {
    registry.component<CrashlyticsInit>("CrashlyticsInit");
}

}  // namespace starhop
