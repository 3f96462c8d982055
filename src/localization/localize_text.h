#pragma once
// A label bound to the text table: it shows the text of its key in the active language,
// each time it is enabled and whenever the language is chosen again. A label without a
// key keeps the text it was authored with.

#include <string>

#include "platform/component.h"

namespace starhop {

class LocalizeText : public platform::Component {
public:
    std::string key;
    bool upperCase = false;

    // Writes the key's text into the object's label, in capitals when upperCase is set.
    void UpdateText();

protected:
    void onEnabled() override;
};

}  // namespace starhop
