/*
 * Turns a press into a stored change and redraws the row from the store; enabling the row takes
 * the same path without the change.
 */
#include "windows/accessibility_switch.h"

#include <string>

namespace starhop {

void AccessibilitySwitch::onEnabled() {
    Change(false);
}

void AccessibilitySwitch::Change(bool Switch) {
    if (Switch)
        Accessibility::Change(choice);
    bool on = false;
    switch (choice) {
        case Accessibility::Choice::colorBlindAssist:
            on = Accessibility::ColorBlindAssist();
            break;
        case Accessibility::Choice::reduceMotion:
            on = Accessibility::ReduceMotion();
            break;
        case Accessibility::Choice::textScale:
            if (value)
                value->text = std::to_string(Accessibility::TextScale()) + "%";
            // A text size has no on and off looks, so the objects below stay as they are.
            return;
    }
    if (objOFF)
        objOFF->setActive(!on);
    if (objON)
        objON->setActive(on);
}

}  // namespace starhop
