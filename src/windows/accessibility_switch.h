#pragma once
// A row of the settings window's accessibility section: it shows the stored choice (the on
// or off look of a switch, the text size in percent) and changes it when pressed.

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui/text.h"
#include "windows/accessibility.h"

namespace starhop {

class AccessibilitySwitch : public platform::Component {
public:
    Accessibility::Choice choice = Accessibility::Choice::colorBlindAssist;
    platform::Ref<platform::GameObject> objON;   // shown while a switch is on
    platform::Ref<platform::GameObject> objOFF;  // shown while it is off
    platform::Ref<platform::Text> value;         // the text size, e.g. "125%"

    // True changes the choice first; either way the row shows what is stored.
    void Change(bool Switch);

protected:
    void onEnabled() override;
};

}  // namespace starhop
