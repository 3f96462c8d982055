#pragma once
// Where the full-screen test ad stands on a screen of a given size: the card over
// everything and its close button in a corner. Drawing and the pointer's hit test share it.

#include "platform/sdl/ui_layout.h"

namespace platform::sdl {

struct AdCardLayout {
    PixelRect card;
    PixelRect closeButton;
};

AdCardLayout layoutAdCard(int width, int height);

}  // namespace platform::sdl
