/*
 * Hides one list of objects and then shows another, skipping empty references; an object in both
 * lists ends up shown.
 */
#include "windows/ios_preferences.h"

#include "platform/game_object.h"

namespace starhop {

void IOSPreferences::Preferences() {
    for (const platform::Ref<platform::GameObject>& object : DisableObjects)
        if (object)
            object->setActive(false);
    for (const platform::Ref<platform::GameObject>& object : EnableObjects)
        if (object)
            object->setActive(true);
}

}  // namespace starhop
