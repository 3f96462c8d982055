#include "platform/sdl/label_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/sdl/text_textures.h"
#include "platform/ui/text.h"

namespace platform::sdl {
namespace {

// Of the growth a larger text size asks for, the share a label keeps however long it is:
// at 150 % a label is drawn at least 1.4 times its normal size.
constexpr float kKeptGrowth = 0.8f;

}  // namespace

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
    label.stretch = element.pixelsPerUnit / base;
    const float left = text->margins.x * element.pixelsPerUnit;
    const float right = text->margins.y * element.pixelsPerUnit;
    label.box = {element.pixels.x + left, element.pixels.y,
                 std::max(0.0f, element.pixels.w - left - right), element.pixels.h};
    auto pixels = [&](int size, float scale) {
        return std::max(1, static_cast<int>(std::lround(size * base * scale)));
    };
    const int boxWidth = static_cast<int>(std::floor(label.box.w / label.stretch));
    const int boxHeight = static_cast<int>(std::floor(label.box.h / label.stretch));
    const int full = pixels(text->fontSize, textScale);
    const int floor = pixels(text->floorSize(), textScale);
    label.fit = texts.fit(text->text, full, floor, boxWidth, boxHeight, engine.log());
    if (textScale > 1 && label.fit.pixelSize < full) {
        // Shrinking to fit would take back what the player asked for: at a larger text size
        // a label wraps onto more lines first, at the largest size whose lines fit its box,
        // down to the share of its growth it keeps; only a box too small for that shrinks it.
        const int normal = texts
                               .fit(text->text, pixels(text->fontSize, 1),
                                    pixels(text->floorSize(), 1), boxWidth, boxHeight, engine.log())
                               .pixelSize;
        const float kept = 1 + (textScale - 1) * kKeptGrowth;
        const int least =
            std::min(full, static_cast<int>(std::ceil(static_cast<float>(normal) * kept)));
        auto wrapped = [&](int size) {
            return texts.fit(text->text, size, size, boxWidth, boxHeight, engine.log());
        };
        auto fits = [&](const TextFit& f) { return f.width <= boxWidth && f.height <= boxHeight; };
        if (least > label.fit.pixelSize && fits(wrapped(least))) {
            int lo = least;
            int hi = full + 1;
            while (hi - lo > 1) {
                const int mid = (lo + hi) / 2;
                (fits(wrapped(mid)) ? lo : hi) = mid;
            }
            label.fit = wrapped(lo);
        }
    }
    const float w = static_cast<float>(label.fit.width) * label.stretch;
    const float h = static_cast<float>(label.fit.height) * label.stretch;
    const float top = text->fromTop ? label.box.y : label.box.y + (label.box.h - h) / 2;
    label.drawn = {label.box.x + (label.box.w - w) / 2, top, w, h};
    return label;
}

}  // namespace platform::sdl
