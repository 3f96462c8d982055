#pragma once
// The pause window of a race: opened from the race's pause button, it freezes the game
// like every window; its resume button closes it, and its restart ends the race by
// reloading the scene, after an interstitial when one is ready.

#include "windows/window.h"

namespace starhop {

class Pause : public Window {
public:
    // Does nothing in a scene without a ScenesController.
    void Restart();
};

}  // namespace starhop
