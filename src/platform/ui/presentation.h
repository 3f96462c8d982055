#pragma once
// How the player asked the interface to be shown, read by the widgets and the backends as
// they play and draw: the size of text, and whether motion is kept to what the game needs.
// The game sets it from its stored choices; a run starts at the defaults.

namespace platform {

struct Presentation {
    // Every label's font size is multiplied by it.
    float textScale = 1;
    // Window animations end in the frame they begin, and explosions are short.
    bool reduceMotion = false;
};

}  // namespace platform
