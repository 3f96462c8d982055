/*
 * Fills a label on its first frame from the privacy window's built-in table.
 */
#include "privacy/privacy_policy_localized_text.h"

#include "localization/unicode_text.h"
#include "platform/ui/text.h"
#include "privacy/privacy_policy_localizator.h"

namespace starhop {

void PrivacyPolicyLocalizedText::onFirstFrame() {
    UpdateText();
}

void PrivacyPolicyLocalizedText::UpdateText() {
    if (key.empty())
        return;
    platform::Text* label = getComponent<platform::Text>();
    if (!label)
        return;
    // A key that the table lacks comes back as an empty text, which blanks the label.
    label->text = PrivacyPolicyLocalizator::GetTextValue(key);
    if (ToUpper)
        label->text = toUpperCase(label->text);
}

}  // namespace starhop
