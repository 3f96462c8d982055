#include "platform/sdl/ui_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/sdl/sdl_draw.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace platform::sdl {
namespace {

// How a button that is not interactable looks: greyed and half seen through.
constexpr Color kDisabled{0.6f, 0.6f, 0.6f, 0.6f};
// How dark an open window makes the screen behind it.
constexpr float kShade = 0.5f;
// Text casts a soft shadow, so that it reads on the star field and on bright plates.
constexpr float kShadowOpacity = 0.45f;
constexpr float kShadowOffset = 3;  // reference units
// The device's notice, as a phone shows a toast: reference units.
constexpr float kNoticeFontSize = 40;
constexpr float kNoticeWidth = 860;
constexpr float kNoticePadding = 28;
constexpr float kNoticeRise = 300;  // its middle above the bottom of the screen

Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

SDL_FRect toSdl(const PixelRect& r) {
    return {r.x, r.y, r.w, r.h};
}

SDL_Rect wholePixels(const PixelRect& r) {
    const int x = static_cast<int>(std::lround(r.x));
    const int y = static_cast<int>(std::lround(r.y));
    return {x, y, static_cast<int>(std::lround(r.x + r.w)) - x,
            static_cast<int>(std::lround(r.y + r.h)) - y};
}

}  // namespace

// What a scroll view lets be seen of the element, with SDL's clip set to it for as long
// as the element is drawn.
class ElementClip {
public:
    ElementClip(SDL_Renderer* renderer, const UiElement& element) : renderer_(renderer) {
        if (!element.clipped)
            return;
        on_ = true;
        rect_ = wholePixels(element.clip);
        SDL_RenderSetClipRect(renderer_, &rect_);
    }
    ~ElementClip() {
        if (on_)
            SDL_RenderSetClipRect(renderer_, nullptr);
    }
    ElementClip(const ElementClip&) = delete;
    ElementClip& operator=(const ElementClip&) = delete;

    bool empty() const { return on_ && (rect_.w <= 0 || rect_.h <= 0); }
    // Narrows the clip for a while; restore() goes back to the element's own.
    void narrow(SDL_Rect more) {
        if (on_)
            SDL_IntersectRect(&more, &rect_, &more);
        SDL_RenderSetClipRect(renderer_, &more);
    }
    void restore() { SDL_RenderSetClipRect(renderer_, on_ ? &rect_ : nullptr); }

private:
    SDL_Renderer* renderer_;
    bool on_ = false;
    SDL_Rect rect_{};
};

void UiPainter::paintImage(const Engine& engine, const UiElement& element, Color tint,
                           ElementClip& clip) {
    const auto* image = element.object->getComponent<Image>();
    if (!image)
        return;
    const float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
    if (fill <= 0)
        return;
    const Color color = times(image->color, tint);
    const SDL_FRect dest = toSdl(element.pixels);
    const bool clipped = fill < 1;
    if (clipped) {
        const float top = dest.y + dest.h * (1 - fill);
        const SDL_Rect fillClip{static_cast<int>(std::floor(dest.x)),
                                static_cast<int>(std::round(top)),
                                static_cast<int>(std::ceil(dest.w)) + 1,
                                static_cast<int>(std::ceil(dest.y + dest.h - top)) + 1};
        clip.narrow(fillClip);
    }
    SDL_Texture* texture =
        image->sprite ? sprites_.texture(*image->sprite.asset(), engine.log()) : nullptr;
    if (texture) {
        if (int border = nineSliceBorder(image->sprite.name()); border > 0) {
            drawNineSlice(renderer_, texture, border, element.pixelsPerUnit, dest, color);
        } else {
            drawPicture(renderer_, sprites_.sized(texture, dest.w, dest.h),
                        {dest.x + dest.w / 2, dest.y + dest.h / 2}, dest.w, dest.h, 0, color);
        }
    } else if (!image->sprite) {
        fillRect(renderer_, dest, color);
    }
    if (clipped)
        clip.restore();
}

void UiPainter::paintText(const Engine& engine, const UiLayout& layout, const UiElement& element,
                          ElementClip& clip, Color tint) {
    const auto* text = element.object->getComponent<Text>();
    if (!text || text->text.empty())
        return;
    const LabelFit label =
        fitLabel(texts_, engine, layout, element, engine.presentation().textScale);
    if (label.fit.pixelSize <= 0)
        return;
    const TextPicture& picture =
        texts_.picture(text->text, label.fit.pixelSize, label.fit.wrapWidth, engine.log());
    if (!picture.texture)
        return;
    const float k = label.stretch;
    const float w = picture.width * k;
    const float h = picture.height * k;
    // A text that stands at the top of its box keeps its first line there, also where the
    // picture comes out taller than the fit measured it.
    float middle = text->fromTop ? label.drawn.y + h / 2 : label.drawn.y + label.drawn.h / 2;
    const bool scrolled = text->keepEnd && h > label.box.h;
    if (scrolled) {
        // Its last line at the bottom of the box, the lines before it as far up as they go.
        middle = label.box.y + label.box.h - h / 2;
        clip.narrow(wholePixels(label.box));
    }
    const SDL_FPoint centre{label.drawn.x + label.drawn.w / 2, middle};
    const Color color = times(text->color, tint);
    if (text->outline > 0) {
        // The picture again all around, in the edge's colour: a ring of copies is the edge.
        const float r = std::max(1.0f, text->outline * element.pixelsPerUnit);
        const Color edge{text->outlineColor.r, text->outlineColor.g, text->outlineColor.b,
                         text->outlineColor.a * color.a};
        constexpr int kCopies = 12;
        for (int i = 0; i < kCopies; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / kCopies;
            drawPicture(renderer_, picture.texture,
                        {centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)}, w, h, 0,
                        edge);
        }
    } else {
        const float offset = std::max(1.0f, kShadowOffset * element.pixelsPerUnit);
        drawPicture(renderer_, picture.texture, {centre.x + offset, centre.y + offset}, w, h, 0,
                    {0, 0, 0, color.a * kShadowOpacity});
    }
    drawPicture(renderer_, picture.texture, centre, w, h, 0, color);
    if (scrolled)
        clip.restore();
}

void UiPainter::paintNotice(const Engine& engine, const UiLayout& layout, const std::string& text,
                            float opacity) {
    const float s = layout.pixelsPerUnit;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(kNoticeFontSize * s)));
    const TextPicture& picture =
        texts_.picture(text, pixelSize, static_cast<int>(kNoticeWidth * s), engine.log());
    if (!picture.texture)
        return;
    const float pad = kNoticePadding * s;
    const SDL_FPoint centre{layout.width / 2.0f, layout.height - kNoticeRise * s};
    const SDL_FRect plate{centre.x - picture.width / 2.0f - pad,
                          centre.y - picture.height / 2.0f - pad, picture.width + 2 * pad,
                          picture.height + 2 * pad};
    fillRect(renderer_, plate, {0.08f, 0.08f, 0.12f, 0.85f * opacity});
    drawPicture(renderer_, picture.texture, centre, static_cast<float>(picture.width),
                static_cast<float>(picture.height), 0, {1, 1, 1, opacity});
}

void UiPainter::paint(const Engine& engine, const UiLayout& layout) {
    for (const UiElement& element : layout.elements) {
        if (element.opacity <= 0)
            continue;
        Color tint{1, 1, 1, element.opacity};
        if (const auto* button = element.object->getComponent<Button>();
            button && (!button->interactable || button->drawnDisabled))
            tint = times(tint, kDisabled);
        // A window darkens what it keeps the pointers from: all the screen behind it.
        if (element.windowPanel && element.object->getComponent<Image>())
            fillRect(renderer_,
                     {0, 0, static_cast<float>(layout.width), static_cast<float>(layout.height)},
                     {0, 0, 0, kShade * element.opacity});
        ElementClip clip(renderer_, element);
        if (clip.empty())
            continue;
        paintImage(engine, element, tint, clip);
        paintText(engine, layout, element, clip, tint);
    }
    texts_.endFrame();
}

}  // namespace platform::sdl
