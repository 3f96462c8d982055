#include "racers/color_blind_mark.h"

#include "platform/game_object.h"
#include "platform/render/sprite_renderer.h"
#include "windows/accessibility.h"

namespace starhop {

const platform::Sprite* ColorBlindMark::Of(const platform::GameObject& racer) {
    for (const ColorBlindMark* mark : racer.getComponentsInChildren<ColorBlindMark>(true))
        if (const auto* picture = mark->getComponent<platform::SpriteRenderer>())
            return &picture->sprite;
    return nullptr;
}

void ColorBlindMark::onLateFrame() {
    auto* picture = getComponent<platform::SpriteRenderer>();
    if (!picture)
        return;
    const platform::GameObject* parent = transform().parent();
    const auto* parentPicture = parent ? parent->getComponent<platform::SpriteRenderer>() : nullptr;
    picture->visible =
        Accessibility::colorBlindAssistShown && (!parentPicture || parentPicture->visible);
    transform().setRotationZ(0);
}

}  // namespace starhop
