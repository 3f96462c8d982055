/*
 * Opens the two localisation components to scene data: the manager by name alone, the label with
 * its key and its upper-case setting.
 */
#include "localization/localization_registration.h"

#include "localization/localization_manager.h"
#include "localization/localize_text.h"

namespace starhop {

void registerLocalizationComponents(platform::ComponentRegistry& registry) {
    registry.component<LocalizationManager>("LocalizationManager");
    registry.component<LocalizeText>("LocalizeText")
        .field("key", &LocalizeText::key)
        .field("upperCase", &LocalizeText::upperCase);
}

}  // namespace starhop
