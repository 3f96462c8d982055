/*
 * Restarts the race from the pause window, asking for an interstitial first.
 */
#include "windows/pause.h"

#include "race/scenes_controller.h"

namespace starhop {

void Pause::Restart() {
    if (ScenesController* scenes = ScenesController::instance.get())
        scenes->Restart(true);
}

}  // namespace starhop
