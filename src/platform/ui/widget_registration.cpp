#include "platform/ui/widget_registration.h"

#include "platform/scene/component_registry.h"
#include "platform/ui/active_switch.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/window_animator.h"

namespace platform {

void registerWidgetComponents(ComponentRegistry& registry) {
    registry.component<ActiveSwitch>("ActiveSwitch")
        .operation("Show", &ActiveSwitch::Show)
        .operation("Hide", &ActiveSwitch::Hide);
    registry.component<RectTransform>("RectTransform")
        .field("size", &RectTransform::size)
        .field("pivot", &RectTransform::pivot)
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .check([](const RectTransform& rect) -> Refusal {
            auto fraction = [](float f) { return f >= 0 && f <= 1; };
            const Vec2 lo = rect.anchorMin;
            const Vec2 hi = rect.anchorMax;
            if (fraction(lo.x) && fraction(lo.y) && fraction(hi.x) && fraction(hi.y) &&
                lo.x <= hi.x && lo.y <= hi.y)
                return std::nullopt;
            return std::string(
                "anchorMin and anchorMax are fractions from 0 to 1, anchorMin no greater "
                "than anchorMax on either axis");
        });
    registry.component<Text>("Text")
        .field("text", &Text::text)
        .field("color", &Text::color)
        .field("fontSize", &Text::fontSize);
    registry.component<Image>("Image")
        .field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("fillAmount", &Image::fillAmount);
    registry.record<WindowClip>("WindowClip")
        .field("name", &WindowClip::name)
        .field("duration", &WindowClip::duration)
        .field("hidesPanelAtEnd", &WindowClip::hidesPanelAtEnd);
    registry.component<WindowAnimator>("WindowAnimator")
        .field("panel", &WindowAnimator::panel)
        .field("clips", &WindowAnimator::clips)
        .field("speed", &WindowAnimator::speed);
}

}  // namespace platform
