/*
 * Turns the device language into one of two tags, takes that tag's texts from a table compiled
 * into the program and looks the key up there.
 */
#include "privacy/privacy_policy_localizator.h"

#include <nlohmann/json.hpp>

#include "platform/dev_log.h"
#include "platform/device.h"
#include "platform/engine.h"

namespace starhop {

// Built at the first call and kept, so the returned reference stays valid between calls. The
// transparent comparison lets a string_view be looked up without making a string of it.
const std::map<std::string, PrivacyPolicyLocalizator::Texts, std::less<>>&
PrivacyPolicyLocalizator::_localizedTexts() {
    // The loading texts end in three full stops: some fonts of phones lack the ellipsis.
    static const std::map<std::string, Texts, std::less<>> table = {
        {"ru",
         {{"PrivacyPolicyTitle", "Политика конфиденциальности"},
          {"Agree", "Принять"},
          {"Waiver", "Отказ"},
          {"PersonalizedAds", "Персонализированная реклама"},
          {"Loading", "Загрузка..."}}},
        {"en",
         {{"PrivacyPolicyTitle", "Privacy policy"},
          {"Agree", "Agree"},
          {"Waiver", "Waiver"},
          {"PersonalizedAds", "Personalized ads"},
          {"Loading", "Loading..."}}},
    };
    return table;
}

std::string PrivacyPolicyLocalizator::GetTextValue(std::string_view key) {
    platform::Engine& engine = platform::engine();
    activeLanguage = engine.device().language() == "Russian" ? "ru" : "en";
    // Throws for a tag without an entry, so both tags chosen above must stay in the table. A
    // device set to "German" takes "en".
    const Texts& texts = _localizedTexts().at(activeLanguage.get());
    const auto found = texts.find(key);
    if (found == texts.end()) {
        engine.log().error("privacy texts: no text for " + nlohmann::json(key).dump() + " in \"" +
                           activeLanguage.get() + "\"; the label is left empty");
        return {};
    }
    return found->second;
}

}  // namespace starhop
