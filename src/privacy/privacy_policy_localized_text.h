#pragma once
// A label of the privacy window bound to a key of the window's own text table. It writes
// its text once, before its first frame; an empty key, or an object without a text label,
// leaves the label as it is.

#include <string>

#include "platform/component.h"

namespace starhop {

class PrivacyPolicyLocalizedText : public platform::Component {
public:
    bool ToUpper = false;
    std::string key;

    void UpdateText();

protected:
    void onFirstFrame() override;
};

}  // namespace starhop
