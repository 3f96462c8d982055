#pragma once
// A text label. Layout and fonts are the backend's; this is what it reads.
//
// The text fits its box: the element's rectangle less the margins at its left and right
// ends (where an icon stands). Too wide for the box on its own lines, it shrinks, down to
// minFontSize; at that floor it wraps between words to fit.

#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

class Text : public Component {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    int fontSize = 36;
    // 0: three fifths of fontSize, which still reads on a phone.
    int minFontSize = 0;
    // Reference units kept free at the left (x) and the right (y) end of the rectangle.
    Vec2 margins{0, 0};
    // The text stands at the top of its box, as a page reads (a long text in a scroll
    // view), rather than in its middle.
    bool fromTop = false;
    // A dark edge around every glyph, this many reference units wide (0: none, only the soft
    // shadow): a number that stands on the race itself, where a bright planet may pass
    // behind it, keeps its contrast against anything.
    float outline = 0;
    // A text that may outgrow its box (what a player types) shows its end, where the typing
    // goes on, and nothing of it outside the box: it scrolls within.
    bool keepEnd = false;
    Color outlineColor{0.04f, 0.05f, 0.12f, 1};

    int floorSize() const { return minFontSize > 0 ? minFontSize : (fontSize * 3 + 4) / 5; }
};

}  // namespace platform
