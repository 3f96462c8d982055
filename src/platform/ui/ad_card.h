#pragma once
// Where the full-screen test ad stands on a screen of a given size: the card over
// everything and its close button in the top-right corner, 48 density-independent pixels
// square as a phone's touch target is, scaled with the screen like the interface. Drawing
// and the pointer's hit test share it.

#include "platform/ui/ui_layout.h"

namespace platform {

struct AdCardLayout {
    PixelRect card;
    PixelRect closeButton;
    float pixelsPerDp = 1;  // for what the card holds: its texts and marks
};

AdCardLayout layoutAdCard(int width, int height);

}  // namespace platform
