#pragma once
// The scene-level switchboard. Every way out of a race ends in a reload of the active
// scene, after an interstitial ad when one is asked for and ready; the back key steps back
// through the scene list and quits from the first scene; and every orderly quit counts a
// session in the settings store, which the skin shop reads.

#include <string_view>

#include "platform/class_wide.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace platform {
class ComponentRegistry;
}

namespace starhop {

class ScenesController : public platform::Component {
public:
    static constexpr std::string_view saveKey_session = "saveKey_session";
    static inline platform::ClassWideInstance<ScenesController> instance{};

    // With an interstitial asked for and loaded, the ad shows and the scene stays until the
    // ad is closed, whose handler reloads it; otherwise the active scene reloads at once.
    void Restart(bool showInterstetial);

    static int GetSession();
    static void SetSession();

protected:
    void onCreated() override;
    // Acts in every frame the back key is held, not only when it goes down.
    void onLateFrame() override;
    // An orderly quit; a program that is killed counts nothing.
    void onQuit() override;
};

}  // namespace starhop
