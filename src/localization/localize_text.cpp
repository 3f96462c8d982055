/*
 * Looks the key up afresh on each call and overwrites the label on the same object; without a key
 * or a label it changes nothing.
 */
#include "localization/localize_text.h"

#include "localization/localizator.h"
#include "localization/unicode_text.h"
#include "platform/ui/text.h"

namespace starhop {

void LocalizeText::onEnabled() {
    UpdateText();
}

void LocalizeText::UpdateText() {
    if (key.empty())
        return;
    platform::Text* label = getComponent<platform::Text>();
    if (!label)
        return;
    const std::string text = Localizator::GetTextValue(key);
    label->text = upperCase ? toUpperCase(text) : text;
}

}  // namespace starhop
