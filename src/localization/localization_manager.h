#pragma once
// Chooses the language of the texts each time a scene that holds one starts: the device
// language, by the device-language table, becomes the active language, and every active
// label shows its text again. Labels enabled later update themselves.

#include <string_view>

#include "platform/component.h"

namespace starhop {

// The text table's code of a device language by its English name: "cn" for the device's
// one Chinese setting, "en", "fr", "de", "id", "ja", "pt", "ru", "es", "vi"; "en" for any
// other, the separate simplified and traditional Chinese settings among them.
std::string_view languageCodeOfDevice(std::string_view deviceLanguage);

class LocalizationManager : public platform::Component {
protected:
    void onCreated() override;

private:
    void AutoChange();
    void UpdateTexts();
};

}  // namespace starhop
