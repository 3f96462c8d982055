/*
 * Works out where a label's text goes and how large it is, without drawing it. fitLabel takes the
 * margins off the element's rectangle, has the TextMeasure fit the text in unstretched pixels,
 * then scales the result back up and places it in the box.
 */
#include "platform/sdl/label_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/sdl/text_textures.h"
#include "platform/ui/text.h"

namespace platform::sdl {

std::unique_ptr<TextMeasure> screenFonts() {
    return std::make_unique<TextTextures>(nullptr);
}

LabelFit fitLabel(TextMeasure& texts, const Engine& engine, const UiLayout& layout,
                  const UiElement& element, float textScale) {
    const auto* text = element.object->getComponent<Text>();
    if (!text || text->text.empty())
        return {};
    const float base = layout.pixelsPerUnit;
    LabelFit label;
    // With a base of 2 pixels per unit and an element at 3, stretch is 1.5: a box 300 wide is
    // measured as 200, and a text 180 wide there is drawn 270 wide.
    label.stretch = element.pixelsPerUnit / base;
    const float left = text->margins.x * element.pixelsPerUnit;
    const float right = text->margins.y * element.pixelsPerUnit;
    label.box = {element.pixels.x + left, element.pixels.y,
                 std::max(0.0f, element.pixels.w - left - right), element.pixels.h};
    auto pixels = [&](int size) {
        // A size that rounds to 0 is raised to 1 pixel.
        return std::max(1, static_cast<int>(std::lround(size * base * textScale)));
    };
    label.fit = texts.fit(text->text, pixels(text->fontSize), pixels(text->floorSize()),
                          static_cast<int>(std::floor(label.box.w / label.stretch)),
                          static_cast<int>(std::floor(label.box.h / label.stretch)), engine.log());
    const float w = static_cast<float>(label.fit.width) * label.stretch;
    const float h = static_cast<float>(label.fit.height) * label.stretch;
    const float top = text->fromTop ? label.box.y : label.box.y + (label.box.h - h) / 2;
    label.drawn = {label.box.x + (label.box.w - w) / 2, top, w, h};
    return label;
}

}  // namespace platform::sdl
