#include "platform/ui/widget_registration.h"

#include "platform/scene/component_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/window_animator.h"

namespace platform {

void registerWidgetComponents(ComponentRegistry& registry) {
    registry.component<RectTransform>("RectTransform")
        .field("size", &RectTransform::size)
        .field("pivot", &RectTransform::pivot);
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
