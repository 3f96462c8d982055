#pragma once
// The platform switch: the scene objects that only an iOS build hides and shows. This is
// the Android build, which never applies it; the lists stay in the scene for an iOS build.

#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

namespace starhop {

class IOSPreferences : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> DisableObjects;
    std::vector<platform::Ref<platform::GameObject>> EnableObjects;

private:
    // Whatever starts an iOS build reaches the switch through this; so do the tests.
    friend struct IOSPreferencesAccess;
    // Hides every object of DisableObjects, then shows every object of EnableObjects.
    void Preferences();
};

}  // namespace starhop
