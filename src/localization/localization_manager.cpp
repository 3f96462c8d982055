/*
 * Turns the device's language name into a text table code, makes it the active language and has
 * the labels found in the scene refresh themselves.
 */
#include "localization/localization_manager.h"

#include <array>
#include <string>
#include <utility>

#include "localization/localizator.h"
#include "localization/localize_text.h"
#include "platform/device.h"
#include "platform/engine.h"

namespace starhop {

std::string_view languageCodeOfDevice(std::string_view deviceLanguage) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kTable = {{
        {"Chinese", "cn"},
        {"English", "en"},
        {"French", "fr"},
        {"German", "de"},
        {"Indonesian", "id"},
        {"Japanese", "ja"},
        {"Portuguese", "pt"},
        {"Russian", "ru"},
        {"Spanish", "es"},
        {"Vietnamese", "vi"},
    }};
    // Names must match whole and in the same case: "French" gives "fr", while "french" falls
    // through to "en".
    for (const auto& [name, code] : kTable)
        if (name == deviceLanguage)
            return code;
    return "en";
}

void LocalizationManager::onCreated() {
    AutoChange();
}

void LocalizationManager::AutoChange() {
    // The language must be set before UpdateTexts runs, or the labels would refresh while the
    // previous language was still active.
    Localizator::activeLanguage =
        std::string(languageCodeOfDevice(platform::engine().device().language()));
    UpdateTexts();
}

void LocalizationManager::UpdateTexts() {
    for (LocalizeText* label : platform::engine().findComponents<LocalizeText>())
        label->UpdateText();
}

}  // namespace starhop
