/*
 * Works out each frame whether the race's controls should be visible and switches them only when
 * that differs from their present state. The windows are gathered once, on the first frame, so one
 * made later is not watched.
 */
#include "windows/race_hud.h"

#include <algorithm>

#include "platform/engine.h"
#include "windows/window.h"

namespace starhop {

void RaceHud::onFirstFrame() {
    for (Window* window : platform::engine().findComponents<Window>(true))
        windows_.emplace_back(window);
}

void RaceHud::onFrame() {
    const bool covered =
        std::any_of(windows_.begin(), windows_.end(),
                    [](const platform::Ref<Window>& w) { return w && w->coversRace(); });
    const bool shown = !startScreen->activeSelf() && !covered;
    if (controls->activeSelf() != shown)
        controls->setActive(shown);
}

}  // namespace starhop
