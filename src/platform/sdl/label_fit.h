#pragma once
// How a label's text fits its box. The box is the element's rectangle less the text's
// margins; the text takes the largest size from its font size down to its floor at which
// its own lines fit the box, and at the floor wraps between words. Every size is times the
// player's text size. Drawing and the layout tests share the rule; it knows nothing of SDL.

#include <memory>
#include <string>

#include "platform/ui/ui_layout.h"

namespace platform {
class DevLog;
}

namespace platform::sdl {

// How a text fits a box: the pixel size and wrap width to draw it at, and the size of what
// is drawn then.
struct TextFit {
    int pixelSize = 0;
    int wrapWidth = 0;  // 0: only the text's own line breaks
    int width = 0;
    int height = 0;
};

// What measures texts in the fonts the screen draws with.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // The largest size from pixelSize down to floorSize at which the text's own lines fit a
    // box of boxWidth × boxHeight pixels; when none does, the floor, its lines wrapped at the
    // box's width (which may still be taller than the box). Nothing when there are no fonts.
    virtual TextFit fit(const std::string& text, int pixelSize, int floorSize, int boxWidth,
                        int boxHeight, DevLog& log) = 0;
};

// The screen's fonts, to measure with and never draw: for the tests and tools.
std::unique_ptr<TextMeasure> screenFonts();

// Where a label's text stands and at what size: its box in pixels and how the text fits
// it. Texts are made at the layout's own scale (a window animation only stretches them):
// the fit is in those pixels, `stretch` times smaller than the box.
struct LabelFit {
    PixelRect box;
    float stretch = 1;
    TextFit fit;
    // Where the text is drawn: across the middle of the box, and down its middle or from
    // its top.
    PixelRect drawn;
};

// The fit of the element's text, its sizes times `textScale` (1 for the normal size); none
// for an element without text.
LabelFit fitLabel(TextMeasure& texts, const Engine& engine, const UiLayout& layout,
                  const UiElement& element, float textScale = 1);

}  // namespace platform::sdl
