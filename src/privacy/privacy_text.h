#pragma once
// A label of the privacy window that shows one of the window's longer texts (the policy
// itself, the label of the accept box) in the game's language. These are the game's own
// texts, in privacy_texts.json beside the locales, one object of languages by the text
// table's codes, each an object of key → text, read once per run. The language is the
// device's as the text table counts it, so the policy reads in the language of the rest of
// the game. Without the file, the language or the key the label keeps the text it was
// authored with, the English one, and the developer log says what was missing.

#include <string>
#include <string_view>

#include "platform/component.h"

namespace starhop {

class PrivacyText : public platform::Component {
public:
    std::string key;

    void UpdateText();

    // The text of `key` in the language of the text table's code `language`; empty when
    // there is none, with a developer error line that names what was missing.
    static std::string GetTextValue(std::string_view key, std::string_view language);

protected:
    void onFirstFrame() override;
};

}  // namespace starhop
